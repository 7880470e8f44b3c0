#include "game/PointHighlight.h"

#include <cmath>

#include "engine/SceneObject.h"
#include "game/Game.h"

namespace bg {

namespace {
constexpr float kPulseRate = 8.5f;  // phase per second
constexpr float kBaseScale = 1.25f;
constexpr float kPulseAmplitude = 0.15f;
}  // namespace

void PointHighlight::Update(float dt) {
    t += kPulseRate * dt;
    const float s = kBaseScale + kPulseAmplitude * std::sin(t);
    GetTransform().localScale = {s, 1.0f, s};
}

void PointHighlight::OnTap() {
    gameScript->MoveSelected(*move);
}

}  // namespace bg
