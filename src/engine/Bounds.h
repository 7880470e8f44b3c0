// An axis-aligned box given by its corners.
#pragma once

#include "engine/Math.h"

namespace bg::engine {

struct Bounds {
    Vec3 min{0.0f};
    Vec3 max{0.0f};

    Vec3 Center() const { return (min + max) * 0.5f; }
    Vec3 Size() const { return max - min; }
    Vec3 Extents() const { return (max - min) * 0.5f; }
    // The axis-aligned box around this box after `transform`.
    Bounds Transformed(const Mat4& transform) const;
};

}  // namespace bg::engine
