// GameComposition: the one wiring of the whole game, shared by the programs (the window,
// --headless and the browser) and the tests that run the whole game: the game's texts over
// the platform's shaper, the online services over the platform's network, the scene built
// over them (SceneBuilder, then the online match component MyNetworkManager), and the ad
// flow with its providers behind the game's ad breaks.
//
// Make it before the app whose scene it builds: everything the scene refers to (texts,
// services, ads) then outlives the scene. Build once.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "ads/AdServices.h"
#include "ads/AdSettings.h"
#include "ads/InterstitialFlow.h"
#include "game/LanguageHelper.h"
#include "game/online/InterstitialBreaks.h"
#include "online/OnlineServices.h"

namespace bg::engine {
class Scene;
}

namespace bg::platform {
class Network;
class TextShaper;
}  // namespace bg::platform

namespace bg {

class Game;
class MyNetworkManager;

struct GameScene {
    Game& game;
    MyNetworkManager& networkManager;
};

class GameComposition {
public:
    // `languageFolder` holds the language files (beside the asset folder's ai/); `network`
    // null: no online services, every online call then does nothing.
    GameComposition(const platform::TextShaper& shaper, std::string languageFolder,
                    platform::Network* network, std::string serviceAddress);
    GameComposition(const GameComposition&) = delete;
    GameComposition& operator=(const GameComposition&) = delete;

    // The game with the shipped ad providers, their settings from the build and the
    // environment, or the given ones.
    GameScene Build(engine::Scene& scene);
    GameScene Build(engine::Scene& scene, const AdSettings& adSettings);
    // The game over an ad flow the caller equips with providers of its own (tests with
    // scripted SDKs) before the first frame.
    GameScene BuildWithAdFlow(engine::Scene& scene, InterstitialFlow& adFlow);
    // The game without ads: every interstitial is skipped at once.
    GameScene BuildWithoutAds(engine::Scene& scene);

    LanguageHelper& Texts() { return texts_; }
    // The ad flow the built game uses; null before Build.
    InterstitialFlow* AdFlow() { return adFlow_; }
    // Null without a network.
    OnlineServices* Services() { return services_ ? &*services_ : nullptr; }

private:
    GameScene BuildScene(engine::Scene& scene, InterstitialFlow& adFlow);

    std::string languageFolder_;
    std::string serviceAddress_;
    LanguageHelper texts_;
    std::optional<OnlineServices> services_;
    std::unique_ptr<AdServices> ads_;
    InterstitialFlow noAds_;
    InterstitialFlow* adFlow_ = nullptr;
    std::unique_ptr<InterstitialBreaks> adBreaks_;
};

}  // namespace bg
