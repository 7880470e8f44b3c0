// CheckerHighlight: the marker on a checker that may move. Tapping it selects that checker
// (Game::CheckerSelected), dragging it drags the checker; unselected it pulses in the
// board's plane, selected it keeps a fixed size and the selected look.
#pragma once

#include "engine/Component.h"
#include "engine/Material.h"

namespace bg {

class Game;

class CheckerHighlight : public engine::CopyableComponent<CheckerHighlight> {
public:
    Game* gameScript = nullptr;
    int pointIndex = 0;  // the point whose top checker is marked; -1 for the bar
    engine::Material selectedMat;
    engine::Material unSelectedMat;
    float t = 0.0f;  // pulse phase
    bool selected = false;

    void Selected(bool b);
    void OnEnable() override;
    void Update(float dt) override;
    void OnTap() override;
    // Dragging the marker drags its checker (MoveMarkers::DragBegun and after).
    bool OnDragBegin(engine::Vec2 screenPoint) override;
    void OnDrag(engine::Vec2 screenPoint) override;
    void OnDragEnd(engine::Vec2 screenPoint) override;
};

}  // namespace bg
