#include "game/PointHighlight.h"

#include "engine/SceneObject.h"
#include "game/Game.h"
#include "game/MarkerPulse.h"

namespace bg {

namespace {
constexpr float kBaseScale = 1.25f;
constexpr float kPulseAmplitude = 0.15f;
}  // namespace

void PointHighlight::Update(float dt) {
    Pulse(GetTransform(), t, dt, kBaseScale, kPulseAmplitude);
}

void PointHighlight::OnTap() {
    gameScript->MoveSelected(*move);
}

}  // namespace bg
