#include "engine/Camera.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/SceneObject.h"

namespace bg::engine {

float Camera::AspectFor(Vec2 screenSize) const {
    if (aspect > 0.0f) {
        return aspect;
    }
    return screenSize.y > 0.0f ? screenSize.x / screenSize.y : 1.0f;
}

Mat4 Camera::ViewMatrix() const {
    const Transform& transform = GetTransform();
    const Mat4 cameraToWorld =
        glm::translate(Mat4(1.0f), transform.Position()) * glm::mat4_cast(transform.Rotation());
    // The camera looks along its +z; OpenGL's eye space looks along -z.
    return glm::scale(Mat4(1.0f), Vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(cameraToWorld);
}

Mat4 Camera::ProjectionMatrix(Vec2 screenSize) const {
    return glm::perspective(glm::radians(fieldOfView), AspectFor(screenSize), nearClip, farClip);
}

Ray Camera::ScreenPointToRay(Vec2 screenPoint, Vec2 screenSize) const {
    const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
    const float ndcX = 2.0f * screenPoint.x / screenSize.x - 1.0f;
    const float ndcY = 1.0f - 2.0f * screenPoint.y / screenSize.y;
    const Vec3 local{ndcX * tanHalf * AspectFor(screenSize), ndcY * tanHalf, 1.0f};
    const Transform& transform = GetTransform();
    return {transform.Position(), glm::normalize(transform.Rotation() * local)};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world, Vec2 screenSize) const {
    const Transform& transform = GetTransform();
    const Vec3 local = glm::inverse(transform.Rotation()) * (world - transform.Position());
    const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
    if (std::abs(local.z) < 1e-9f) {
        return {screenSize.x * 0.5f, screenSize.y * 0.5f, 0.0f};
    }
    const float ndcX = local.x / (local.z * tanHalf * AspectFor(screenSize));
    const float ndcY = local.y / (local.z * tanHalf);
    return {(ndcX + 1.0f) * 0.5f * screenSize.x, (1.0f - ndcY) * 0.5f * screenSize.y, local.z};
}

}  // namespace bg::engine
