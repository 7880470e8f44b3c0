/*
 * Swings the arrow to one side of its rest place while shown, and passes its move to the game on a
 * tap.
 */
#include "game/BearArrow.h"

#include <cmath>

#include "engine/SceneObject.h"
#include "game/Game.h"
#include "game/MarkerPulse.h"

namespace bg {

namespace {
constexpr float kBobDistance = 0.02f;  // towards smaller x, never beyond the rest place
}  // namespace

void BearArrow::OnEnable() {
    refPos = GetTransform().Position();
    t = 0.0f;
}

void BearArrow::Update(float dt) {
    t += kMarkerPhaseRate * dt;
    // The sine term runs from 0 to 2, so x stays between refPos.x - 0.02 and refPos.x.
    GetTransform().SetPosition(
        {refPos.x + (std::sin(t) + 1.0f) * -0.5f * kBobDistance, refPos.y, refPos.z});
}

void BearArrow::OnTap() {
    gameScript->MoveSelected(*move);
}

}  // namespace bg
