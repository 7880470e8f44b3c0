// PointHighlight: the marker on a destination of the selected checker. Tapping it plays the
// move it carries (Game::MoveSelected); it pulses wider than a checker marker. The hint's
// destination wears the selected checker's look.
#pragma once

#include "engine/Component.h"
#include "engine/Material.h"

namespace bg {

class Game;
class Move;

class PointHighlight : public engine::CopyableComponent<PointHighlight> {
public:
    Game* gameScript = nullptr;
    const Move* move = nullptr;  // one of the game's current legal moves
    float t = 0.0f;              // pulse phase
    engine::Material hintedMat;

    void Hinted();
    void Update(float dt) override;
    void OnTap() override;
};

}  // namespace bg
