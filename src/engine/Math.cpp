#include "engine/Math.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace bg::engine {

Quat QuatFromEuler(Vec3 degrees) {
    const Vec3 r = glm::radians(degrees);
    const Quat qx = glm::angleAxis(r.x, Vec3(1.0f, 0.0f, 0.0f));
    const Quat qy = glm::angleAxis(r.y, Vec3(0.0f, 1.0f, 0.0f));
    const Quat qz = glm::angleAxis(r.z, Vec3(0.0f, 0.0f, 1.0f));
    return qy * qx * qz;
}

Vec3 EulerFromQuat(Quat rotation) {
    // R = Ry * Rx * Rz; m[c][r] is glm's column-major element (column c, row r).
    const Mat3 m = glm::mat3_cast(glm::normalize(rotation));
    const float sinX = glm::clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sinX);
    float y = 0.0f;
    float z = 0.0f;
    if (std::abs(sinX) < 0.9999999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Looking straight up or down: z folds into y.
        y = std::atan2(-m[0][2], m[0][0]);
    }
    return {WrapDegrees(glm::degrees(x)), WrapDegrees(glm::degrees(y)),
            WrapDegrees(glm::degrees(z))};
}

float WrapDegrees(float degrees) {
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped < 0.0f) {
        wrapped += 360.0f;
    }
    if (wrapped >= 360.0f) {
        wrapped -= 360.0f;
    }
    return wrapped;
}

}  // namespace bg::engine
