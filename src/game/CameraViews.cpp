#include "game/CameraViews.h"

#include <algorithm>

#include "engine/Component.h"
#include "engine/Easing.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/Tweens.h"
#include "engine/Wait.h"
#include "game/models/ScenePoses.h"

namespace bg {

namespace {

constexpr float kOrbitDegreesPerSecond = -8.5f;
// Camera views of a match: view 0's z, mirrored for the online client.
constexpr float kView0Z = 0.176f;
constexpr float kClientRotationY = 180.0f;
constexpr float kLidOpenAngleX = 270.0f;
constexpr float kLidClosedAngleX = 90.0f;

}  // namespace

CameraViews::CameraViews(engine::Component& host) : host_(host) {}

void CameraViews::RecordMenuPose() {
    if (mainCam != nullptr) {
        menuCamPos_ = mainCam->transform.Position();
        menuCamRot_ = mainCam->transform.EulerAngles();
    }
    if (boxLid != nullptr) {
        lidAngles_ = boxLid->transform.LocalEulerAngles();
    }
}

void CameraViews::Orbit(float dt) {
    if (mainCam != nullptr) {
        mainCam->transform.RotateAround(models::kMenuOrbitCentre, engine::Vec3(0.0f, 1.0f, 0.0f),
                                        kOrbitDegreesPerSecond * dt);
    }
}

void CameraViews::StartMatch(bool client, bool twoHere, float seconds, float lidSeconds) {
    playCamPos[0].x = 0.0f;
    playCamPos[0].z = client ? kView0Z : -kView0Z;
    for (engine::Vec3& rotation : playCamRot) {
        rotation.y = client ? kClientRotationY : 0.0f;
        rotation.z = 0.0f;
    }
    TurnLidTo(kLidOpenAngleX, lidSeconds);
    viewOption_ = twoHere ? 1 : 0;
    SwitchCam(seconds, playCamPos[static_cast<size_t>(viewOption_)],
              playCamRot[static_cast<size_t>(viewOption_)]);
}

void CameraViews::OpenLidAtOnce() {
    lidTurn_.Stop();
    lidAngles_.x = kLidOpenAngleX;
    if (boxLid != nullptr) {
        boxLid->transform.SetLocalEulerAngles(lidAngles_);
    }
}

void CameraViews::SwitchView(float seconds) {
    viewOption_ = 1 - viewOption_;
    SwitchCam(seconds, playCamPos[static_cast<size_t>(viewOption_)],
              playCamRot[static_cast<size_t>(viewOption_)]);
}

void CameraViews::ReturnToMenu(float seconds, float lidSeconds) {
    TurnLidTo(kLidClosedAngleX, lidSeconds);
    SwitchCam(seconds, menuCamPos_, menuCamRot_);
}

void CameraViews::SwitchCam(float time, engine::Vec3 pos, engine::Vec3 rot) {
    if (time <= 0.0f) {
        // At once (a match gone back into): already there in the frame being drawn.
        if (mainCam != nullptr) {
            mainCam->transform.SetPosition(pos);
            mainCam->transform.SetEulerAngles(rot);
        }
        return;
    }
    engine::Tweens& tweens = host_.GetScene().GetTweens();
    if (mainCam != nullptr) {
        tweens.Move(*mainCam, pos, time, engine::Easing::InOutSine);
        tweens.Rotate(*mainCam, rot, time, engine::Easing::InOutSine);
    }
}

// The lid turns about its x axis only; its angle is driven here rather than by a rotation
// tween because 90 and 270 degrees are half a turn apart, where "the short way" is
// undefined: opening must swing the lid up through 180 degrees, never through the board.
void CameraViews::TurnLidTo(float angleX, float seconds) {
    lidTurn_.Stop();
    lidTurn_ = host_.StartSequence(TurnLid(angleX, seconds));
}

engine::Task<void> CameraViews::TurnLid(float toAngleX, float seconds) {
    if (boxLid == nullptr) {
        co_return;
    }
    const float fromAngleX = lidAngles_.x;
    const double startTime = host_.GetScene().Time();
    float progress = 0.0f;
    while (progress < 1.0f) {
        co_await engine::Wait(0.0f);
        progress =
            std::min(1.0f, static_cast<float>(host_.GetScene().Time() - startTime) / seconds);
        lidAngles_.x = engine::EaseInOutSine(fromAngleX, toAngleX, progress);
        boxLid->transform.SetLocalEulerAngles(lidAngles_);
    }
}

}  // namespace bg
