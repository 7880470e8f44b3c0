// CameraFit: fits the main camera's field of view to the window every frame, so that what a
// player must see is whole on any screen from 9:21 portrait to 21:9 landscape. The camera's
// position and angles stay as the game moves them; only the field of view, and on a portrait
// screen during a match a quarter turn of the picture, change.
//
// In the menu the closed box is framed as it turns, so it keeps its size on the screen. In a
// match the box with its trays, the arrow and the cup on the board are kept out of
// the strips along the edges that the edge buttons take (UiLayout.h), and a margin from the
// other two edges. On a portrait screen
// the picture of a match is turned a quarter turn clockwise, so the board's long side runs
// along the screen's: the checkers come out half as large again as across it (27 instead of
// 18 points on a 390-point-wide phone), and the trays come to the bottom. Between the menu
// and a match the framing and the turn ease over a second.
#pragma once

#include <span>

#include "engine/Component.h"
#include "engine/Math.h"

namespace bg::engine {
class Camera;
}

namespace bg {

class Game;

class CameraFit : public engine::Component {
public:
    // The picture's turn on a portrait screen during a match (degrees, counter-clockwise).
    static constexpr float kPortraitRoll = -90.0f;

    const Game* game = nullptr;  // set by the scene builder
    engine::Camera* camera = nullptr;

    void Start() override;
    void Update(float dt) override;

    // The tangent of half the field of view that shows every point of `points` inside the
    // screen less `insetPixels` on each side, at the camera's current pose and roll; 0 when
    // no point lies in front of the camera.
    static float TanHalfToFrame(const engine::Camera& camera, std::span<const engine::Vec3> points,
                                engine::Vec2 screenSize, engine::Vec2 insetPixels);

private:
    bool MatchFraming() const;
    float MenuTanHalf(engine::Vec2 screen) const;
    float MatchTanHalf(engine::Vec2 screen) const;
    void Apply();

    float matchBlend_ = 0.0f;  // 0 the menu's framing, 1 the match's
};

}  // namespace bg
