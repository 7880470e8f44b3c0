// Shows a mesh with one material per submesh (the last material serves any extra submesh).
// `castShadows` marks pieces whose shadow the renderer draws on what lies below them.
#pragma once

#include <memory>
#include <vector>

#include "engine/Bounds.h"
#include "engine/Component.h"
#include "engine/Material.h"
#include "engine/Mesh.h"

namespace bg::engine {

class MeshRenderer : public CopyableComponent<MeshRenderer> {
public:
    std::shared_ptr<const Mesh> mesh;
    std::vector<Material> materials;
    bool castShadows = false;

    MeshRenderer() = default;
    MeshRenderer(std::shared_ptr<const Mesh> mesh, std::vector<Material> materials)
        : mesh(std::move(mesh)), materials(std::move(materials)) {}

    // The rendered bounding box: the mesh bounds carried through the object's world
    // transform (axis-aligned in the world). Works for templates and hidden objects too.
    Bounds WorldBounds() const;
};

}  // namespace bg::engine
