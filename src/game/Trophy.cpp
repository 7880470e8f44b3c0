/*
 * Builds the rotation up frame by frame from identity, each step scaled by the elapsed time.
 */
#include "game/Trophy.h"

#include "engine/SceneObject.h"

namespace bg {

namespace {
constexpr float kSpinDegreesPerSecond = 85.0f;
}

void Trophy::OnEnable() {
    GetTransform().localRotation = engine::Quat(1.0f, 0.0f, 0.0f, 0.0f);
}

void Trophy::Update(float dt) {
    engine::Transform& transform = GetTransform();
    // The step multiplies on the right, so it turns about the local y axis; 0.1 s gives 8.5
    // degrees.
    transform.localRotation =
        transform.localRotation *
        glm::angleAxis(glm::radians(kSpinDegreesPerSecond * dt), engine::Vec3(0.0f, 1.0f, 0.0f));
}

}  // namespace bg
