/*
 * Gives a renderer's box in the world, which shrinks to the object's position when there is no
 * mesh.
 */
#include "engine/MeshRenderer.h"

#include "engine/SceneObject.h"

namespace bg::engine {

Bounds MeshRenderer::WorldBounds() const {
    const Transform& transform = GetTransform();
    if (!mesh) {
        const Vec3 position = transform.Position();
        return {position, position};
    }
    return mesh->bounds.Transformed(transform.WorldMatrix());
}

}  // namespace bg::engine
