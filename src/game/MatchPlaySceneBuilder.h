// MatchPlaySceneBuilder: creates match play's objects for `Game`'s MatchPlayView, their
// buttons bound to `Game`: the 3D doubling cube on the bar, the cube panel (its caption over
// double and roll, or take and pass) in the middle of the screen, and on the end screen the
// button that saves the match's file with the notice of where it went. The length choice,
// the score lines and the end card's score are built with the menus, the pip plates and the
// end card they belong to.
#pragma once

namespace bg::engine {
class Scene;
class SceneObject;
}  // namespace bg::engine

namespace bg {

class Game;

class MatchPlaySceneBuilder {
public:
    // Builds the objects; UI nodes go under `uiRoot`, the save button under the end screen
    // (built before).
    static void Build(engine::Scene& scene, Game& game, engine::SceneObject& uiRoot);
};

}  // namespace bg
