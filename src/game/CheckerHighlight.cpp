/*
 * Keeps the marker's look and hands its taps and drags, with the marker itself, to the game and
 * its marker code. A tap does not set the flag here; that happens when Selected is called, and the
 * flag then decides whether Update pulses.
 */
#include "game/CheckerHighlight.h"

#include "engine/MeshRenderer.h"
#include "engine/SceneObject.h"
#include "game/Game.h"
#include "game/MarkerPulse.h"

namespace bg {

namespace {
constexpr float kSelectedScale = 1.1f;  // also the middle of the pulse
constexpr float kPulseAmplitude = 0.1f;
}  // namespace

void CheckerHighlight::Selected(bool b) {
    selected = b;
    for (engine::Material& material : Object().GetComponent<engine::MeshRenderer>()->materials) {
        material = b ? selectedMat : unSelectedMat;
    }
    t = 0.0f;
    // Update leaves a selected marker alone, so it keeps this size; an unselected one pulses on
    // from phase zero.
    GetTransform().localScale = {kSelectedScale, 1.0f, kSelectedScale};
}

void CheckerHighlight::OnEnable() {
    t = 0.0f;
}

void CheckerHighlight::Update(float dt) {
    if (!selected) {
        Pulse(GetTransform(), t, dt, kSelectedScale, kPulseAmplitude);
    }
}

void CheckerHighlight::OnTap() {
    gameScript->CheckerSelected(*this);
}

bool CheckerHighlight::OnDragBegin(engine::Vec2) {
    return gameScript->Views().board.markers.DragBegun(*this);
}

void CheckerHighlight::OnDrag(engine::Vec2 screenPoint) {
    gameScript->Views().board.markers.Dragged(*this, screenPoint);
}

void CheckerHighlight::OnDragEnd(engine::Vec2 screenPoint) {
    gameScript->Views().board.markers.Dropped(*this, screenPoint);
}

}  // namespace bg
