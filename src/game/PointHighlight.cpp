/*
 * Pulses a destination marker on each update, gives it the hint's look on request, and hands its
 * move to the game when tapped.
 */
#include "game/PointHighlight.h"

#include "engine/MeshRenderer.h"
#include "engine/SceneObject.h"
#include "game/Game.h"
#include "game/MarkerPulse.h"

namespace bg {

namespace {
constexpr float kBaseScale = 1.25f;
constexpr float kPulseAmplitude = 0.15f;
}  // namespace

void PointHighlight::Hinted() {
    for (engine::Material& material : Object().GetComponent<engine::MeshRenderer>()->materials) {
        material = hintedMat;
    }
}

void PointHighlight::Update(float dt) {
    Pulse(GetTransform(), t, dt, kBaseScale, kPulseAmplitude);
}

void PointHighlight::OnTap() {
    // Both pointers start null and must be set before a tap.
    gameScript->MoveSelected(*move);
}

}  // namespace bg
