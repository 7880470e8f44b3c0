// FeedbackSceneBuilder: creates the match's turn feedback and wires it into `Game`: a pip
// plate per side (its name and pips; Game places it beside the side's tray every frame),
// the mark under the dice of a double and the no-move notice. None of them catches taps,
// so the board's markers and the arrow underneath stay tappable.
#pragma once

namespace bg::engine {
class Scene;
class SceneObject;
}  // namespace bg::engine

namespace bg {

class Game;

class FeedbackSceneBuilder {
public:
    // UI nodes go under `uiRoot`, a full-screen UI node.
    static void Build(engine::Scene& scene, Game& game, engine::SceneObject& uiRoot);
};

}  // namespace bg
