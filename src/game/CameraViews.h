// CameraViews: the camera and the box's lid. In the menu the camera orbits the closed box;
// a match opens the lid and brings the camera to one of its two views over the board (the
// joining device of an online match sees the board from the other side), the view button
// turns between them, and the return closes the lid and brings the camera back.
#pragma once

#include <array>

#include "engine/Math.h"
#include "engine/SequenceHandle.h"
#include "engine/Task.h"

namespace bg::engine {
class Component;
class SceneObject;
}  // namespace bg::engine

namespace bg {

class CameraViews {
public:
    explicit CameraViews(engine::Component& host);

    // ---- Scene references (set by the scene builder)
    engine::SceneObject* mainCam = nullptr;
    std::array<engine::Vec3, 2> playCamPos{engine::Vec3(0.0f), engine::Vec3(0.0f)};
    std::array<engine::Vec3, 2> playCamRot{engine::Vec3(0.0f), engine::Vec3(0.0f)};
    engine::SceneObject* boxLid = nullptr;

    // The match view shown: 0 from the side, 1 from above.
    int ViewOption() const { return viewOption_; }

    // Before the first frame: the menu's camera pose and the lid's angles.
    void RecordMenuPose();
    // Each frame while no match is on the board: the orbit around the box.
    void Orbit(float dt);
    // A match starts: its first view (1 when two share this device), turned round for the
    // joining device, reached in `seconds`; the lid opens.
    void StartMatch(bool client, bool twoHere, float seconds, float lidSeconds);
    // A match gone back into: the lid stands open at once.
    void OpenLidAtOnce();
    // The other view, reached in `seconds`.
    void SwitchView(float seconds);
    // Back to the menu's pose in `seconds`; the lid closes.
    void ReturnToMenu(float seconds, float lidSeconds);

private:
    // Moves the camera to `pos`/`rot`.
    void SwitchCam(float time, engine::Vec3 pos, engine::Vec3 rot);
    void TurnLidTo(float angleX, float seconds);
    engine::Task<void> TurnLid(float toAngleX, float seconds);

    engine::Component& host_;
    int viewOption_ = 0;
    engine::Vec3 menuCamPos_{0.0f};
    engine::Vec3 menuCamRot_{0.0f};
    engine::Vec3 lidAngles_{0.0f};  // the lid's local Euler angles; only x changes
    engine::SequenceHandle lidTurn_;
};

}  // namespace bg
