/*
 * Assembles the whole game around one interstitial flow. The public build methods differ in where
 * that flow comes from, and all of them end in BuildScene, which wraps it in the game's ad breaks
 * and hands it to the online component as well. With AdServices the order matters: it is created
 * first because the scene needs its flow, and installed last because it needs the privacy buttons
 * of the finished menus.
 */
#include "game/online/GameComposition.h"

#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "game/Game.h"
#include "game/SceneBuilder.h"
#include "game/online/GameAdLanguage.h"
#include "game/online/MyNetworkManager.h"

namespace bg {

// `texts_` is built from the member `languageFolder_`, since the parameter has been moved from by
// then; the member must therefore stay declared before `texts_`.
GameComposition::GameComposition(const platform::TextShaper& shaper, std::string languageFolder,
                                 platform::Network* network, std::string serviceAddress)
    : languageFolder_(std::move(languageFolder)),
      serviceAddress_(std::move(serviceAddress)),
      texts_(languageFolder_, shaper) {
    if (network != nullptr) {
        services_.emplace(*network, serviceAddress_);
    }
}

GameScene GameComposition::Build(engine::Scene& scene) {
    ads_ = std::make_unique<AdServices>(scene, GameAdLanguage(texts_), serviceAddress_);
    GameScene built = BuildScene(scene, ads_->Flow());
    ads_->Install(*built.game.Menus().privacyButton, *built.game.Menus().privacyOptionsButton);
    return built;
}

GameScene GameComposition::Build(engine::Scene& scene, const AdSettings& adSettings) {
    ads_ = std::make_unique<AdServices>(scene, adSettings, GameAdLanguage(texts_), serviceAddress_);
    GameScene built = BuildScene(scene, ads_->Flow());
    ads_->Install(*built.game.Menus().privacyButton, *built.game.Menus().privacyOptionsButton);
    return built;
}

GameScene GameComposition::BuildWithAdFlow(engine::Scene& scene, InterstitialFlow& adFlow) {
    return BuildScene(scene, adFlow);
}

GameScene GameComposition::BuildWithoutAds(engine::Scene& scene) {
    return BuildScene(scene, noAds_);
}

GameScene GameComposition::BuildScene(engine::Scene& scene, InterstitialFlow& adFlow) {
    adFlow_ = &adFlow;
    adBreaks_ = std::make_unique<InterstitialBreaks>(adFlow);
    MyNetworkManager* networkManager = nullptr;
    GameSeams seams(texts_);
    seams.adBreaks = adBreaks_.get();
    // The lambda captures locals by reference, so it may run only while SceneBuilder::Build is
    // running. It must run then, because it sets the `networkManager` pointer dereferenced in the
    // return.
    seams.addOnline = [&](engine::Scene& into, MatchController& game) {
        MyNetworkManager& manager =
            into.CreateObject("Network manager").AddComponent<MyNetworkManager>(adFlow);
        manager.gameScript = &game;
        manager.texts = &texts_;
        manager.services = Services();
        networkManager = &manager;
        return OnlineSeams{manager, manager, manager};
    };
    Game& game = SceneBuilder::Build(scene, languageFolder_, seams);
    return GameScene{game, *networkManager};
}

}  // namespace bg
