// SceneBuilder: creates the whole scene of the game and binds every button: the camera at
// its menu pose, the box lid, the `Game` object (the board side through BoardSceneBuilder,
// the menus and screens through MenuSceneBuilder), the back and view buttons, and the
// online component `MyNetworkManager`, each pointing at the other.
//
// Advertising is not installed here: the program (or a test, with scripted SDKs) calls
// AdServices::Install afterwards with the network manager's ad flow. The same builder serves the
// window and headless tests.
#pragma once

#include <string>

namespace bg::engine {
class Scene;
}

namespace bg {

class Game;
class LanguageHelper;
class MyNetworkManager;
class OnlineServices;

struct GameScene {
    Game& game;
    MyNetworkManager& networkManager;
};

class SceneBuilder {
public:
    // `languageFolder` holds the <code>.json language files, beside the asset folder's ai/
    // with the strong player's weights (Game::strongWeightsFile may name another file before
    // the first frame); `texts` are the game's, over that folder; `services` may be null (no
    // online play: every online call then does nothing).
    static GameScene Build(engine::Scene& scene, const std::string& languageFolder,
                           LanguageHelper& texts, OnlineServices* services);
};

}  // namespace bg
