// Behaviour attached to a scene object. The scene calls, for a component that is not
// destroyed: Awake once when the scene is loaded (or at once when added later), OnEnable
// when its object becomes shown (and it is enabled), Start once before its first Update,
// Update every frame while shown, OnTap when the player taps its object or UI node, the drag
// calls when the player drags from it (and it took the drag), and the app lifecycle calls.
// Destroyed components get no further calls.
#pragma once

#include <memory>

#include "engine/Math.h"
#include "engine/SequenceHandle.h"
#include "engine/Task.h"

namespace bg::engine {

class CopyMap;
class Scene;
class SceneObject;
class Transform;

class Component {
public:
    Component() = default;
    Component(const Component&) = default;  // copies fields; the owner is set on attach
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    virtual void Awake() {}
    virtual void Start() {}
    virtual void Update(float dt) { (void)dt; }
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnTap() {}
    // A drag that starts on this object (screen pixels): return true to take it; then OnDrag
    // as it moves and OnDragEnd where it is released. A drag taken is no tap.
    virtual bool OnDragBegin(Vec2 screenPoint) {
        (void)screenPoint;
        return false;
    }
    virtual void OnDrag(Vec2 screenPoint) { (void)screenPoint; }
    virtual void OnDragEnd(Vec2 screenPoint) { (void)screenPoint; }
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool paused) { (void)paused; }
    virtual void OnApplicationQuit() {}
    // Copies of template objects copy their components through this; a component that
    // cannot be copied returns nullptr (copying its object then throws).
    virtual std::unique_ptr<Component> Clone() const { return nullptr; }
    // Called on a copy once its whole tree is copied (before Awake): point references to
    // objects or components inside the copied template at their copies.
    virtual void RemapReferences(const CopyMap& map) { (void)map; }

    SceneObject& Object() const { return *object_; }
    Transform& GetTransform() const;
    Scene& GetScene() const;

    bool IsEnabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool IsDestroyed() const { return destroyed_; }
    // Shown object, enabled component, not destroyed.
    bool IsActive() const;

    // Starts a timed sequence owned by this component: it stops when the component is
    // destroyed. Runs synchronously up to its first wait.
    SequenceHandle StartSequence(Task<void> sequence);

private:
    friend class Scene;
    friend class SceneObject;
    SceneObject* object_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable sent and OnDisable not yet
    bool destroyed_ = false;
};

// Base for components whose copies are plain copies of their fields.
template <typename Derived>
class CopyableComponent : public Component {
public:
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};

}  // namespace bg::engine
