// The whole game scene on the headless platform, built as the program builds it (no ads:
// every interstitial is skipped at once; no online service unless one is asked for), with
// helpers to press buttons and read what is shown.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "GameTestAccess.h"
#include "backends/desktop/FriBidiShaper.h"
#include "backends/headless/HeadlessApp.h"
#include "backends/net/BeastNetwork.h"
#include "engine/Image.h"
#include "engine/InputField.h"
#include "engine/Label.h"
#include "engine/SceneObject.h"
#include "game/Game.h"
#include "game/LanguageHelper.h"
#include "game/online/GameComposition.h"
#include "game/online/MyNetworkManager.h"

namespace bg {

class MenuFixture : public testing::Test {
public:
    // Builds and loads the scene and runs the first frame (the start routine).
    void Open(const std::string& deviceLanguage = "en_GB",
              platform::PreferenceStore* preferences = nullptr) {
        app.reset();
        composition = std::make_unique<GameComposition>(shaper, BG_LANGUAGE_FOLDER, network.get(),
                                                        "http://127.0.0.1:9");
        texts = &composition->Texts();
        app = std::make_unique<platform::HeadlessApp>(1920, 1080, preferences);
        app->System().deviceLanguage = deviceLanguage;
        app->GetScene().GetRandom().Seed(7);
        GameScene built = composition->BuildWithoutAds(app->GetScene());
        game = &built.game;
        networkManager = &built.networkManager;
        if (!strongWeightsFile.empty()) {
            game->Views().computer.strongWeightsFile = strongWeightsFile;
        }
        app->Step();
    }
    // The real online services, pointed at a loopback port where no service listens: the
    // online calls start (and fail later) without any server.
    void OpenWithUnreachableService() {
        network = std::make_unique<platform::net::BeastNetwork>();
        Open();
    }

    void Press(engine::SceneObject* button) { ASSERT_TRUE(app->PressButton(*button)); }
    void Option(int i) { Press(game->Menus().optionButtons[static_cast<size_t>(i)]); }

    static bool Shown(const engine::SceneObject* object) {
        return object != nullptr && object->IsShown();
    }
    static bool Shown(const engine::Component* component) {
        return component != nullptr && component->Object().IsShown();
    }
    std::string PlateName(int plate) const {
        engine::SceneObject* back = plate == 1 ? game->Hud().nameBack1 : game->Hud().nameBack2;
        return back->Child(0)->GetComponent<engine::Label>()->text;
    }
    std::string Picture(const engine::SceneObject* object) const {
        return object->GetComponent<engine::Image>()->picture;
    }

    // A local match against the computer (or two players here), up to the moment a person
    // may choose a move or go back.
    void PlayUntilGameButtons(bool twoPlayers = false) {
        if (twoPlayers) {
            Option(1);
            Option(3);
        } else {
            Option(0);
        }
        Press(game->Menus().playButton);
        ASSERT_TRUE(app->StepUntil([this] { return Shown(game->Hud().backButton); }, 60 * 60));
    }

    // The two rotations are the same (quaternions q and -q included).
    static bool SameRotation(engine::Quat a, engine::Vec3 eulerDegrees) {
        return std::abs(glm::dot(a, engine::QuatFromEuler(eulerDegrees))) > 0.99999f;
    }

    void TestBody() override {}

    // Declared first: the network and the game's parts outlive the scene that uses them.
    std::unique_ptr<platform::net::BeastNetwork> network;
    const platform::desktop::FriBidiShaper shaper;
    std::unique_ptr<GameComposition> composition;
    LanguageHelper* texts = nullptr;
    std::unique_ptr<platform::HeadlessApp> app;
    Game* game = nullptr;
    MyNetworkManager* networkManager = nullptr;
    // The strong player's weights for the next Open, when not the shipped ones.
    std::string strongWeightsFile;
};

}  // namespace bg
