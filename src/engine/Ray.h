// A half line from `origin` along the unit vector `direction`.
#pragma once

#include "engine/Math.h"

namespace bg::engine {

struct Ray {
    Vec3 origin{0.0f};
    Vec3 direction{0.0f, 0.0f, 1.0f};

    Vec3 At(float distance) const { return origin + direction * distance; }
};

}  // namespace bg::engine
