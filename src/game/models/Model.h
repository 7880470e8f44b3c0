// A generated model: one mesh with one material per submesh, ready for a MeshRenderer, and
// whether it casts a shadow (the playing pieces do; the board receives them).
#pragma once

#include <memory>
#include <vector>

#include "engine/Material.h"
#include "engine/Mesh.h"

namespace bg::models {

struct Model {
    std::shared_ptr<const engine::Mesh> mesh;
    std::vector<engine::Material> materials;
    bool castsShadow = false;
};

enum class Shadow { None, Cast };

// Wraps a built mesh and its materials.
inline Model MakeModel(engine::Mesh mesh, std::vector<engine::Material> materials,
                       Shadow shadow = Shadow::None) {
    return {std::make_shared<const engine::Mesh>(std::move(mesh)), std::move(materials),
            shadow == Shadow::Cast};
}

// A material with a picture by name (empty: plain colour).
inline engine::Material MakeMaterial(const char* name, engine::Color color, float smoothness,
                                     const char* texture = "", bool transparent = false) {
    engine::Material material;
    material.name = name;
    material.color = color;
    material.smoothness = smoothness;
    material.texture = texture;
    material.transparent = transparent;
    return material;
}

}  // namespace bg::models
