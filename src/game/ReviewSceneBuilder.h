// ReviewSceneBuilder: creates the review's objects for `Game`'s ReviewView, their buttons bound
// to `Game`: the review button beside the save button of the end screen, and the panel at the
// top of the screen (its title, three lines, the next and close buttons).
#pragma once

namespace bg::engine {
class Scene;
class SceneObject;
}  // namespace bg::engine

namespace bg {

class Game;

class ReviewSceneBuilder {
public:
    // Builds the objects; the panel goes under `uiRoot`, the button beside the save button
    // (built before, by the match play's builder).
    static void Build(engine::Scene& scene, Game& game, engine::SceneObject& uiRoot);
};

}  // namespace bg
