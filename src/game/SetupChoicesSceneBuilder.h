// SetupChoicesSceneBuilder: the setup screens' choices, hidden until a setup screen shows
// them: the animation speed under the play button, the computer's level (the computer setup
// only) and the match length beside the setup's column (landscape) or under the other
// choices (portrait). Sets the matching fields of the menu screens and binds each button to
// its choice.
#pragma once

namespace bg::engine {
class Scene;
class SceneObject;
}  // namespace bg::engine

namespace bg {

class Game;

class SetupChoicesSceneBuilder {
public:
    static void Build(engine::Scene& scene, Game& game, engine::SceneObject& canvasRoot);
};

}  // namespace bg
