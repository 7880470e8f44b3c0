// A generated model: one mesh with one material per submesh, ready for a MeshRenderer.
#pragma once

#include <memory>
#include <vector>

#include "engine/Material.h"
#include "engine/Mesh.h"

namespace bg::models {

struct Model {
    std::shared_ptr<const engine::Mesh> mesh;
    std::vector<engine::Material> materials;
};

// Wraps a built mesh and its materials.
inline Model MakeModel(engine::Mesh mesh, std::vector<engine::Material> materials) {
    return {std::make_shared<const engine::Mesh>(std::move(mesh)), std::move(materials)};
}

inline engine::Material MakeMaterial(const char* name, engine::Color color, float smoothness,
                                     bool transparent = false) {
    engine::Material material;
    material.name = name;
    material.color = color;
    material.smoothness = smoothness;
    material.transparent = transparent;
    return material;
}

}  // namespace bg::models
