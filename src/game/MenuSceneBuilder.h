// MenuSceneBuilder: the menu and screen objects of the scene, as UI nodes under the canvas
// root: the five option buttons, the setup screen (name fields, join-code field, play
// button), the sound and privacy buttons, the loading and message screen, the join-code
// panel and keypad. Sets the matching fields of the menu screens and binds every button to
// its operation; the privacy buttons get no handler here (the advertising set-up binds them).
//
// The layout is anchored to the screen's middle and corners in canvas units (UiLayout.h),
// with a row of option buttons and a wide keypad on a landscape screen and a column and a
// narrow keypad on a portrait one, so it reads on a phone and in a desktop window alike.
#pragma once

namespace bg::engine {
class Scene;
class SceneObject;
}  // namespace bg::engine

namespace bg {

class Game;

class MenuSceneBuilder {
public:
    static void Build(engine::Scene& scene, Game& game, engine::SceneObject& canvasRoot);
};

}  // namespace bg
