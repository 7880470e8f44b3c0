// BoardPicture: a small picture of a backgammon position drawn by the game from UI
// rectangles (the board, its 24 points, the checkers, the bar, player 1's tray), as player 1
// sees it: home board at the bottom right. A move can be marked on it: the checker that
// moves (a gold ring), where it goes (a gold dot, or a gold arrow at the tray for bearing
// off), a point it may not land on (a red dot); and a throw's two dice.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "engine/RectTransform.h"
#include "rules/Board.h"

namespace bg::engine {
class Scene;
class SceneObject;
}  // namespace bg::engine

namespace bg {

struct BoardPictureSpec {
    Board board;
    static constexpr int kBar = -1;  // as a point: the bar (from) or the tray (to)
    std::optional<int> from;         // the point, or kBar
    std::optional<int> to;           // the point, or kBar for bearing off
    std::optional<int> blocked;      // a point the checker may not land on
    std::array<int, 2> dice{0, 0};   // none when 0
};

class BoardPicture {
public:
    // The picture's size in canvas units; it is drawn at this size and scaled down to fit
    // its placement's parent when that is smaller.
    static engine::Vec2 Size();
    static engine::SceneObject& Build(engine::Scene& scene, engine::SceneObject& parent,
                                      const std::string& name, const BoardPictureSpec& spec,
                                      const engine::RectPlacement& landscape,
                                      const engine::RectPlacement& portrait);
};

}  // namespace bg
