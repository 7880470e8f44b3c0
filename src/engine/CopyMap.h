// While a template is copied: which original object or component became which copy. Copies
// use it to point their references into the copied tree, as references inside a template
// should (references to anything outside the template stay as they are).
#pragma once

#include <utility>
#include <vector>

namespace bg::engine {

class Component;
class SceneObject;

class CopyMap {
public:
    void Add(const SceneObject* original, SceneObject* copy) {
        objects_.emplace_back(original, copy);
    }
    void Add(const Component* original, Component* copy) {
        components_.emplace_back(original, copy);
    }

    SceneObject* Map(SceneObject* original) const {
        for (const auto& [from, to] : objects_) {
            if (from == original) {
                return to;
            }
        }
        return original;
    }
    // `original` when it lies outside the copied tree.
    template <typename T>
    T* Map(T* original) const {
        for (const auto& [from, to] : components_) {
            if (from == original) {
                return static_cast<T*>(to);
            }
        }
        return original;
    }

private:
    std::vector<std::pair<const SceneObject*, SceneObject*>> objects_;
    std::vector<std::pair<const Component*, Component*>> components_;
};

}  // namespace bg::engine
