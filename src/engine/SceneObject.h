// A node of the scene: a name, shown or hidden, a transform, a parent and children, and the
// components attached to it. Hiding an object hides its children. A template object is
// never shown and its components get no calls; copies of it are ordinary objects.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/Transform.h"

namespace bg::engine {

class Image;
class Label;
class MeshRenderer;
class RectTransform;
class Scene;

class SceneObject {
public:
    Transform transform;

    SceneObject(Scene& scene, std::string name, bool isTemplate);
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;
    ~SceneObject();

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    Scene& GetScene() const { return *scene_; }

    // Shown state of this object alone; IsShown also needs every ancestor shown.
    bool ActiveSelf() const { return active_; }
    void SetActive(bool active);
    bool IsShown() const;
    bool IsTemplate() const { return template_; }
    // This object is a template or part of one (a descendant of a template).
    bool InTemplate() const;
    bool IsDestroyed() const { return destroyed_; }

    SceneObject* Parent() const { return parent_; }
    // Re-parents; with keepWorld the world position, rotation stay (scale is kept local).
    void SetParent(SceneObject* parent, bool keepWorld = true);
    const std::vector<SceneObject*>& Children() const { return children_; }
    SceneObject* Child(std::size_t index) const;
    // First descendant (depth first) with this name, or nullptr.
    SceneObject* FindDescendant(const std::string& name) const;

    template <typename T, typename... Args>
    T& AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        Attach(std::move(component));
        return ref;
    }
    template <typename T>
    T* GetComponent() const {
        for (const auto& component : components_) {
            if (auto* found = dynamic_cast<T*>(component.get()); found && !component->destroyed_) {
                return found;
            }
        }
        return nullptr;
    }
    // All components of type T in the order they were added.
    template <typename T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        for (const auto& component : components_) {
            if (auto* typed = dynamic_cast<T*>(component.get()); typed && !component->destroyed_) {
                found.push_back(typed);
            }
        }
        return found;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }
    // The UI rectangle when this object is a UI node, else nullptr.
    RectTransform* Rect() const { return rect_; }
    // The first mesh renderer, image and label attached (cached for the frame loop).
    MeshRenderer* Renderer() const { return meshRenderer_; }
    Image* GetImage() const { return image_; }
    Label* GetLabel() const { return label_; }

private:
    friend class Scene;
    void Attach(std::unique_ptr<Component> component);
    void RemoveChild(SceneObject* child);

    Scene* scene_;
    std::string name_;
    bool active_ = true;
    bool template_;
    bool destroyed_ = false;
    // IsShown as of the last change (kept from the scene's load on); OnEnable/OnDisable were
    // sent for this state.
    bool shownCache_ = false;
    SceneObject* parent_ = nullptr;
    std::vector<SceneObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    RectTransform* rect_ = nullptr;
    MeshRenderer* meshRenderer_ = nullptr;
    Image* image_ = nullptr;
    Label* label_ = nullptr;
};

}  // namespace bg::engine
