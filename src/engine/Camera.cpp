/*
 * Converts between world space and the screen, both as matrices for drawing and as single points
 * for picking. The matrix path and the point path compute the same projection separately, so a
 * change to the field of view, aspect or roll in one must be repeated in the other. The roll is
 * applied after projection, in units where x and y have equal length; ScreenPointToRay undoes it
 * with the opposite angle.
 */
#include "engine/Camera.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/SceneObject.h"

namespace bg::engine {

namespace {

// Counter-clockwise with y up: at -90 degrees (1, 0) becomes (0, -1), which is down the screen.
Vec2 Turn(Vec2 v, float degrees) {
    if (degrees == 0.0f) {
        return v;
    }
    const float radians = glm::radians(degrees);
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    return {c * v.x - s * v.y, s * v.x + c * v.y};
}

}  // namespace

float Camera::AspectFor(Vec2 screenSize) const {
    if (aspect > 0.0f) {
        return aspect;
    }
    // A screen of zero height gets aspect 1 instead of a division by zero.
    return screenSize.y > 0.0f ? screenSize.x / screenSize.y : 1.0f;
}

Mat4 Camera::ViewMatrix() const {
    const Transform& transform = GetTransform();
    // Built from position and rotation only, so the object's scale does not affect the picture.
    const Mat4 cameraToWorld =
        glm::translate(Mat4(1.0f), transform.Position()) * glm::mat4_cast(transform.Rotation());
    // The camera looks along its +z; OpenGL's eye space looks along -z.
    return glm::scale(Mat4(1.0f), Vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(cameraToWorld);
}

Mat4 Camera::ProjectionMatrix(Vec2 screenSize) const {
    const float screenAspect = AspectFor(screenSize);
    const Mat4 perspective =
        glm::perspective(glm::radians(fieldOfView), screenAspect, nearClip, farClip);
    if (screenRoll == 0.0f) {
        return perspective;
    }
    // Turn clip x and y in square units (x stretched by the aspect), then squeeze x back.
    const float radians = glm::radians(screenRoll);
    // glm indexes columns first, so turn[0] is where the x axis goes.
    Mat4 turn(1.0f);
    turn[0][0] = std::cos(radians);
    turn[0][1] = std::sin(radians);
    turn[1][0] = -std::sin(radians);
    turn[1][1] = std::cos(radians);
    const Mat4 stretch = glm::scale(Mat4(1.0f), Vec3(screenAspect, 1.0f, 1.0f));
    const Mat4 squeeze = glm::scale(Mat4(1.0f), Vec3(1.0f / screenAspect, 1.0f, 1.0f));
    // Applies right to left. Only clip x and y change; depth and w stay as the perspective made
    // them.
    return squeeze * turn * stretch * perspective;
}

Vec2 Camera::RolledDirection(Vec3 local) const {
    // Divides by z, so callers must rule out a z of zero first, as WorldToScreenPoint does.
    return Turn(Vec2(local.x, local.y) / local.z, screenRoll);
}

Ray Camera::ScreenPointToRay(Vec2 screenPoint, Vec2 screenSize) const {
    const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
    // Maps pixels to -1..1 and flips y: on an 800 x 600 screen, pixel (800, 0) gives (1, 1) and
    // (400, 300) gives (0, 0).
    const float ndcX = 2.0f * screenPoint.x / screenSize.x - 1.0f;
    const float ndcY = 1.0f - 2.0f * screenPoint.y / screenSize.y;
    const Vec2 direction =
        Turn(Vec2(ndcX * tanHalf * AspectFor(screenSize), ndcY * tanHalf), -screenRoll);
    const Vec3 local{direction.x, direction.y, 1.0f};
    const Transform& transform = GetTransform();
    return {transform.Position(), glm::normalize(transform.Rotation() * local)};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world, Vec2 screenSize) const {
    const Transform& transform = GetTransform();
    const Vec3 local = glm::inverse(transform.Rotation()) * (world - transform.Position());
    const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
    // A point in the camera's own plane has no projection; it gets the screen's centre with depth
    // 0.
    if (std::abs(local.z) < 1e-9f) {
        return {screenSize.x * 0.5f, screenSize.y * 0.5f, 0.0f};
    }
    const Vec2 onScreen = RolledDirection(local);
    const float ndcX = onScreen.x / (tanHalf * AspectFor(screenSize));
    const float ndcY = onScreen.y / tanHalf;
    // For a point behind the camera the division by a negative z mirrors x and y, so check the
    // sign of the returned z before using them.
    return {(ndcX + 1.0f) * 0.5f * screenSize.x, (1.0f - ndcY) * 0.5f * screenSize.y, local.z};
}

}  // namespace bg::engine
