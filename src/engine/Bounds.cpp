/*
 * Finds the new box by folding the eight transformed corners into a running minimum and maximum.
 */
#include "engine/Bounds.h"

#include <limits>

namespace bg::engine {

Bounds Bounds::Transformed(const Mat4& transform) const {
    // Starts inside out, so the first corner replaces both limits.
    Bounds result{Vec3(std::numeric_limits<float>::max()),
                  Vec3(std::numeric_limits<float>::lowest())};
    for (int corner = 0; corner < 8; ++corner) {
        // Bits 0, 1 and 2 of the index pick max over min for x, y and z: corner 5 is (max.x,
        // min.y, max.z).
        const Vec3 local{(corner & 1) ? max.x : min.x, (corner & 2) ? max.y : min.y,
                         (corner & 4) ? max.z : min.z};
        const Vec3 world = Vec3(transform * Vec4(local, 1.0f));
        result.min = glm::min(result.min, world);
        result.max = glm::max(result.max, world);
    }
    return result;
}

}  // namespace bg::engine
