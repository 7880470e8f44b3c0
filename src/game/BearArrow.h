// BearArrow: the arrow beside the board that bears the selected checker off when tapped
// (Game::MoveSelected). One lives in the scene; it bobs along x from its rest place, which
// it takes each time it is shown.
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

namespace bg {

class Game;
class Move;

class BearArrow : public engine::CopyableComponent<BearArrow> {
public:
    Game* gameScript = nullptr;
    const Move* move = nullptr;  // the bear-off move played when tapped
    float t = 0.0f;              // bob phase
    engine::Vec3 refPos{0.0f};   // rest place

    void OnEnable() override;
    void Update(float dt) override;
    void OnTap() override;
};

}  // namespace bg
