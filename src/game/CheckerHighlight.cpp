#include "game/CheckerHighlight.h"

#include <cmath>

#include "engine/MeshRenderer.h"
#include "engine/SceneObject.h"
#include "game/Game.h"

namespace bg {

namespace {
constexpr float kPulseRate = 8.5f;  // phase per second
constexpr float kSelectedScale = 1.1f;
constexpr float kPulseAmplitude = 0.1f;
}  // namespace

void CheckerHighlight::Selected(bool b) {
    selected = b;
    for (engine::Material& material : Object().GetComponent<engine::MeshRenderer>()->materials) {
        material = b ? selectedMat : unSelectedMat;
    }
    t = 0.0f;
    GetTransform().localScale = {kSelectedScale, 1.0f, kSelectedScale};
}

void CheckerHighlight::OnEnable() {
    t = 0.0f;
}

void CheckerHighlight::Update(float dt) {
    if (selected) {
        return;
    }
    t += kPulseRate * dt;
    const float s = kSelectedScale + kPulseAmplitude * std::sin(t);
    GetTransform().localScale = {s, 1.0f, s};
}

void CheckerHighlight::OnTap() {
    gameScript->CheckerSelected(*this);
}

}  // namespace bg
