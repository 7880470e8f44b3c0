/*
 * Reaches the transform and scene through the owning object, so those accessors need an attached
 * component, while SetEnabled and IsActive also work before attachment.
 */
#include "engine/Component.h"

#include "engine/Scene.h"
#include "engine/SceneObject.h"

namespace bg::engine {

Transform& Component::GetTransform() const {
    return object_->transform;
}

Scene& Component::GetScene() const {
    return object_->GetScene();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) {
        return;
    }
    // Stored before the scene is told, so code run by the notification already sees the new state.
    enabled_ = enabled;
    if (object_ != nullptr) {
        object_->GetScene().OnComponentEnabledChanged(*this);
    }
}

bool Component::IsActive() const {
    return enabled_ && !destroyed_ && object_ != nullptr && object_->IsShown();
}

SequenceHandle Component::StartSequence(Task<void> sequence) {
    // Passing this as the owner ties the sequence's lifetime to the component.
    return GetScene().StartSequence(std::move(sequence), this);
}

}  // namespace bg::engine
