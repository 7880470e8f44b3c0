/*
 * Tests a ray against a box that may be rotated or scaled, by carrying the ray into the object's
 * local space, where the box is axis-aligned. LocalBox picks the box afresh on each call, so a
 * changed mesh or size counts at once. Raycast then narrows one interval of the ray axis by axis.
 */
#include "engine/BoxCollider.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "engine/MeshRenderer.h"
#include "engine/SceneObject.h"

namespace bg::engine {

Bounds BoxCollider::LocalBox() const {
    // Without a renderer or a mesh this falls through to center and size.
    if (useMeshBounds) {
        const MeshRenderer* renderer = Object().Renderer();
        if (renderer != nullptr && renderer->mesh) {
            return renderer->mesh->bounds;
        }
    }
    return {center - size * 0.5f, center + size * 0.5f};
}

std::optional<float> BoxCollider::Raycast(const Ray& ray) const {
    // Slab test in the box's local space; the ray parameter is the same in both spaces
    // because the direction is carried through the same linear map.
    const Mat4 toLocal = glm::inverse(GetTransform().WorldMatrix());
    const Vec3 origin = Vec3(toLocal * Vec4(ray.origin, 1.0f));
    // Must not be normalized again: under scale its length keeps the parameter in world units,
    // provided the ray's own direction has unit length.
    const Vec3 direction = Vec3(toLocal * Vec4(ray.direction, 0.0f));
    const Bounds box = LocalBox();
    // Starting at 0 rejects boxes behind the origin and returns 0 when the ray starts inside. For
    // a z range of -0.5..0.5, origin z -2 and direction z 1, the interval becomes 1.5..2.5 and the
    // result is 1.5.
    float near = 0.0f;
    float far = std::numeric_limits<float>::max();
    for (int axis = 0; axis < 3; ++axis) {
        // A ray parallel to this pair of faces never crosses them, so it misses unless it already
        // runs between them; this also avoids dividing by almost zero.
        if (std::abs(direction[axis]) < 1e-12f) {
            if (origin[axis] < box.min[axis] || origin[axis] > box.max[axis]) {
                return std::nullopt;
            }
            continue;
        }
        float t1 = (box.min[axis] - origin[axis]) / direction[axis];
        float t2 = (box.max[axis] - origin[axis]) / direction[axis];
        if (t1 > t2) {
            std::swap(t1, t2);
        }
        near = std::max(near, t1);
        far = std::min(far, t2);
        if (near > far) {
            return std::nullopt;
        }
    }
    return near;
}

}  // namespace bg::engine
