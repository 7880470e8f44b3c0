// BoardSceneBuilder: creates the board side of the scene and wires it into `Game`: the box
// base, the checker template, the marker templates, the bear-off arrow, the trophy, the cup
// and the dice, the name plates, the end screen and the match's audio sources. The menus'
// scene builder creates the Game object, the camera, the lid and the buttons, and calls this.
#pragma once

namespace bg::engine {
class Scene;
class SceneObject;
}  // namespace bg::engine

namespace bg {

class Game;

class BoardSceneBuilder {
public:
    // Audio clip names of the match, in the order of the sources on the Game object.
    static constexpr const char* kFinishClip = "finish";
    static constexpr const char* kCupClip = "cup";
    static constexpr const char* kBounceClip = "bounce";
    static constexpr const char* kEmojiClip = "emoji";

    // Builds the objects; UI nodes go under `uiRoot` (a full-screen UI node, or the canvas
    // when null). Sets every board field of `game` and adds its four audio sources.
    static void Build(engine::Scene& scene, Game& game, engine::SceneObject* uiRoot);
};

}  // namespace bg
