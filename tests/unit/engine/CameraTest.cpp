// Camera projection, screen rays, Euler conventions.
#include <gtest/gtest.h>

#include "backends/headless/HeadlessApp.h"
#include "engine/Camera.h"
#include "engine/Math.h"
#include "engine/Scene.h"

namespace bg::engine {
namespace {

// Rotations built from Euler angles must survive the way back, and a camera's ways of relating
// world and screen must agree. The second test places one camera in a 1280 x 720 app, projects
// points to pixels, casts a ray back through a pixel and repeats the projection with the matrices,
// for no roll, a quarter turn and a slanted 30 degrees.
TEST(CameraTest, EulerAnglesRoundTripInTheEnginesOrder) {
    for (const Vec3 angles : {Vec3(10, 20, 30), Vec3(300, 45, 0), Vec3(0, 180, 0),
                              Vec3(89, 270, 15), Vec3(45, 0, 350)}) {
        const Vec3 back = EulerFromQuat(QuatFromEuler(angles));
        const Quat a = QuatFromEuler(angles);
        const Quat b = QuatFromEuler(back);
        // The rotations are compared, not the angles, since different angles can describe one
        // rotation, such as 300 and -60 degrees. A quaternion and its negative also turn alike, so
        // the dot product may be 1 or -1.
        EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-5f) << angles.x << "," << angles.y;
    }
    // y turns +z towards +x; x turns +z towards -y.
    const Vec3 turnedY = QuatFromEuler({0, 90, 0}) * Vec3(0, 0, 1);
    EXPECT_NEAR(turnedY.x, 1.0f, 1e-6f);
    const Vec3 turnedX = QuatFromEuler({90, 0, 0}) * Vec3(0, 0, 1);
    EXPECT_NEAR(turnedX.y, -1.0f, 1e-6f);
}

TEST(CameraTest, WorldPointsAndScreenRaysAgreeWithThePictureTurnedOrNot) {
    for (const float roll : {0.0f, -90.0f, 30.0f}) {
        SCOPED_TRACE(roll);
        platform::HeadlessApp app(1280, 720);
        SceneObject& object = app.GetScene().CreateObject("camera");
        auto& camera = object.AddComponent<Camera>();
        camera.fieldOfView = 40.0f;
        camera.screenRoll = roll;
        object.transform.localPosition = {0.0f, 0.6f, -0.5f};
        object.transform.SetLocalEulerAngles({50.0f, 10.0f, 0.0f});
        const Vec2 screen(1280.0f, 720.0f);

        // A point two units straight ahead must land in the middle of the screen at every roll,
        // with its distance, 2, as z.
        const Vec3 ahead =
            object.transform.Position() + object.transform.Rotation() * Vec3(0, 0, 2);
        const Vec3 centre = camera.WorldToScreenPoint(ahead, screen);
        EXPECT_NEAR(centre.x, 640.0f, 1e-2f);
        EXPECT_NEAR(centre.y, 360.0f, 1e-2f);
        EXPECT_NEAR(centre.z, 2.0f, 1e-4f);

        const Vec3 point(0.1f, 0.0f, 0.05f);
        const Vec3 onScreen = camera.WorldToScreenPoint(point, screen);
        const Ray ray = camera.ScreenPointToRay(Vec2(onScreen), screen);
        // The length along the ray at which it passes closest to the point; there the ray must
        // meet the point itself.
        const float along = glm::dot(point - ray.origin, ray.direction);
        EXPECT_NEAR(glm::distance(ray.At(along), point), 0.0f, 1e-4f);

        // The GL matrices put the same point at the same place.
        const Vec4 clip = camera.ProjectionMatrix(screen) * camera.ViewMatrix() * Vec4(point, 1.0f);
        // Clip space runs from -1 to 1 after the division by w, so x = 0 becomes 0.5 * 1280 = 640.
        // The y term is subtracted because screen y grows downwards.
        EXPECT_NEAR((clip.x / clip.w + 1.0f) * 0.5f * screen.x, onScreen.x, 1e-2f);
        EXPECT_NEAR((1.0f - clip.y / clip.w) * 0.5f * screen.y, onScreen.y, 1e-2f);
        EXPECT_GT(clip.w, 0.0f);

        // A quarter turn clockwise brings the camera's right to the screen's bottom and keeps
        // the field of view along the camera's up, now across the screen.
        if (roll == -90.0f) {
            const float tanHalf = std::tan(glm::radians(camera.fieldOfView) * 0.5f);
            const Vec3 right = ahead + object.transform.Rotation() * Vec3(0.3f, 0, 0);
            // At distance 2 an offset of 2 * tan(20 degrees) lies on the edge of the 40 degree
            // field of view. That field covers 720 pixels, so the point lands 360 pixels from the
            // centre, to the right once the picture is turned.
            const Vec3 up = ahead + object.transform.Rotation() * Vec3(0, 2.0f * tanHalf, 0);
            EXPECT_NEAR(camera.WorldToScreenPoint(right, screen).x, 640.0f, 1e-2f);
            EXPECT_GT(camera.WorldToScreenPoint(right, screen).y, 360.0f);
            EXPECT_NEAR(camera.WorldToScreenPoint(up, screen).x, 640.0f + 360.0f, 1e-1f);
        }
    }
}

}  // namespace
}  // namespace bg::engine
