/*
 * Keeps parent and child links in step and tells the scene of changes that can alter what is
 * shown. Activity and parent changes update the node first and call RefreshShown last, so the
 * scene works on the finished state. Attached components become owned by the node before the scene
 * hears of them.
 */
#include "engine/SceneObject.h"

#include <algorithm>

#include "engine/Image.h"
#include "engine/Label.h"
#include "engine/MeshRenderer.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"

namespace bg::engine {

SceneObject::SceneObject(Scene& scene, std::string name, bool isTemplate)
    : transform(*this), scene_(&scene), name_(std::move(name)), template_(isTemplate) {}

SceneObject::~SceneObject() = default;

void SceneObject::SetActive(bool active) {
    if (active_ == active) {
        return;
    }
    active_ = active;
    scene_->RefreshShown(*this);
}

bool SceneObject::IsShown() const {
    for (const SceneObject* object = this; object != nullptr; object = object->parent_) {
        if (!object->active_ || object->template_ || object->destroyed_) {
            return false;
        }
    }
    return true;
}

bool SceneObject::InTemplate() const {
    for (const SceneObject* object = this; object != nullptr; object = object->parent_) {
        if (object->template_) {
            return true;
        }
    }
    return false;
}

void SceneObject::SetParent(SceneObject* parent, bool keepWorld) {
    // A null parent detaches the object and makes it a root.
    if (parent == parent_ || parent == this) {
        return;
    }
    // The world pose depends on the ancestors, so it must be read before parent_ changes.
    const Vec3 position = transform.Position();
    const Quat rotation = transform.Rotation();
    if (parent_ != nullptr) {
        parent_->RemoveChild(this);
    }
    parent_ = parent;
    if (parent_ != nullptr) {
        parent_->children_.push_back(this);
    }
    if (keepWorld) {
        transform.SetPosition(position);
        transform.SetRotation(rotation);
    }
    scene_->RefreshShown(*this);
}

SceneObject* SceneObject::Child(std::size_t index) const {
    return index < children_.size() ? children_[index] : nullptr;
}

SceneObject* SceneObject::FindDescendant(const std::string& name) const {
    // Each child's whole subtree is searched before its next sibling, so a deep match under the
    // first child beats a direct second child.
    for (SceneObject* child : children_) {
        if (child->name_ == name) {
            return child;
        }
        if (SceneObject* found = child->FindDescendant(name)) {
            return found;
        }
    }
    return nullptr;
}

void SceneObject::Attach(std::unique_ptr<Component> component) {
    component->object_ = this;
    Component& attached = *component;
    components_.push_back(std::move(component));
    // The first component of each kind stays cached; later ones never replace it. The caches are
    // filled before OnAttached, so the scene can already use them there.
    if (rect_ == nullptr) {
        rect_ = dynamic_cast<RectTransform*>(&attached);
    }
    if (meshRenderer_ == nullptr) {
        meshRenderer_ = dynamic_cast<MeshRenderer*>(&attached);
    }
    if (image_ == nullptr) {
        image_ = dynamic_cast<Image*>(&attached);
    }
    if (label_ == nullptr) {
        label_ = dynamic_cast<Label*>(&attached);
    }
    scene_->OnAttached(attached);
}

void SceneObject::RemoveChild(SceneObject* child) {
    // Keeps the order of the remaining siblings, whose indices move down.
    children_.erase(std::remove(children_.begin(), children_.end(), child), children_.end());
}

}  // namespace bg::engine
