// Vector, quaternion and matrix types of the engine (glm) and the Euler-angle conventions.
// World axes: x right, y up, z forward (a camera with no rotation looks along +z). Euler
// angles are degrees applied z first, then x, then y; read back in [0, 360).
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace bg::engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat3 = glm::mat3;
using Mat4 = glm::mat4;
// RGBA, each 0..1.
using Color = glm::vec4;

Quat QuatFromEuler(Vec3 degrees);
Vec3 EulerFromQuat(Quat rotation);
// `degrees` wrapped into [0, 360).
float WrapDegrees(float degrees);

}  // namespace bg::engine
