// EmojiSceneBuilder: the emoji controls of an online match, as UI nodes under the canvas root:
// the emoji button in the bottom right corner, the choice of twelve that opens in rows of four
// above it, and the two bubbles (the opponent's top right, one's own bottom left), all hidden
// until a match online shows them. Sets the match HUD's fields and binds the buttons.
#pragma once

namespace bg::engine {
class Scene;
class SceneObject;
}  // namespace bg::engine

namespace bg {

class Game;

class EmojiSceneBuilder {
public:
    static void Build(engine::Scene& scene, Game& game, engine::SceneObject& canvasRoot);
};

}  // namespace bg
