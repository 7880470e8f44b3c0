// The whole game scene on the headless platform with the scripted ad and consent SDKs
// wired in as the program wires the real ones, and helpers that drive the consent flow,
// the loads and the menus frame by frame.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ads/AdServices.h"
#include "ads/AdSettings.h"
#include "ads/testing/ScriptedAdSdk.h"
#include "ads/testing/ScriptedConsentSdk.h"
#include "backends/desktop/FriBidiShaper.h"
#include "backends/headless/HeadlessApp.h"
#include "backends/headless/LogCapture.h"
#include "engine/Image.h"
#include "engine/SceneObject.h"
#include "game/Game.h"
#include "game/LanguageHelper.h"
#include "game/online/GameComposition.h"

namespace bg {

class AdFlowFixture : public ::testing::Test {
protected:
    static constexpr int kFps = 60;
    // From the back button to the ad or the menu.
    static constexpr float kReturnSeconds = 3.5f;
    static constexpr const char* kPrivacyPage = "https://example.org/privacy";

    // Builds and loads the scene and runs the first frame (the start routines, which ask
    // for the consent information).
    void Open(PrivacyOptionsRequirementStatus privacyStatus =
                  PrivacyOptionsRequirementStatus::NotRequired,
              bool canRequestAds = true) {
        settings = AdSettings::BuildDefaults();
        settings.interstitialAdUnitId = "unit-under-test";
        settings.testDeviceIds = {"device-one", "device-two"};
        consent.privacyOptionsStatus = privacyStatus;
        consent.canRequestAds = canRequestAds;
        app = std::make_unique<platform::HeadlessApp>();
        app->System().deviceLanguage = "en_GB";
        app->GetScene().GetRandom().Seed(11);
        game = &composition.BuildWithAdFlow(app->GetScene(), flow).game;
        AdServices::Install(
            flow, ads, consent, settings, [] { return std::string(kPrivacyPage); },
            *game->Menus().privacyButton, *game->Menus().privacyOptionsButton);
        game->seams.saveStore = saves;
        app->Step();
    }

    // The consent flow up to the first load, everything succeeding.
    void PassConsent() {
        ASSERT_TRUE(consent.FinishInfoUpdate());
        ASSERT_TRUE(consent.FinishConsentForm());
        if (consent.canRequestAds) {
            ASSERT_TRUE(ads.FinishInitialize());
        }
    }

    // Open + consent + the first ad loaded and ready.
    std::shared_ptr<ScriptedInterstitialAd> OpenWithAdReady(
        PrivacyOptionsRequirementStatus privacyStatus =
            PrivacyOptionsRequirementStatus::NotRequired) {
        Open(privacyStatus);
        PassConsent();
        auto ad = ads.FinishLoad();
        EXPECT_NE(ad, nullptr);
        return ad;
    }

    void Press(engine::SceneObject* button) { ASSERT_TRUE(app->PressButton(*button)); }
    void Option(int i) { Press(game->Menus().optionButtons[static_cast<size_t>(i)]); }

    // From the top menu through the setup screen to the play button.
    void PressPlay(Game::GameType type) {
        switch (type) {
            case Game::GameType::OnePlayer:
                Option(0);
                break;
            case Game::GameType::TwoPlayer:
                Option(1);
                Option(3);
                break;
            case Game::GameType::MultiPlayer:
                Option(2);
                break;
        }
        Press(game->Menus().playButton);
    }

    // Plays on until the back button shows, presses it and runs the return up to the ad or
    // the menu.
    void LeaveMatch() {
        ASSERT_TRUE(app->StepUntil([this] { return Shown(game->Hud().backButton); }, 60 * kFps));
        Press(game->Hud().backButton);
        app->StepSeconds(kReturnSeconds);
    }

    static bool Shown(const engine::SceneObject* object) {
        return object != nullptr && object->IsShown();
    }

    // The error lines logged so far (other parts of the game may log information lines).
    std::vector<std::string> ErrorLines() const {
        std::vector<std::string> errors;
        for (const auto& line : log.lines) {
            if (line.level == platform::LogLevel::Error) {
                errors.push_back(line.text);
            }
        }
        return errors;
    }

    bool TopMenuShown() const {
        return Shown(game->Menus().optionButtons[0]) && Shown(game->Menus().optionButtons[1]) &&
               Shown(game->Menus().optionButtons[2]) && Shown(game->Menus().privacyButton) &&
               Shown(&game->Menus().audioButton->Object());
    }

    platform::LogCapture log;
    AdSettings settings;
    ScriptedAdSdk ads;
    ScriptedConsentSdk consent;
    const platform::desktop::FriBidiShaper shaper;
    GameComposition composition{shaper, BG_LANGUAGE_FOLDER, nullptr, "http://service.test"};
    LanguageHelper& texts = composition.Texts();
    InterstitialFlow flow;
    // Where the game keeps its match, when a test gives one.
    platform::SaveStore* saves = nullptr;
    std::unique_ptr<platform::HeadlessApp> app;
    Game* game = nullptr;
};

}  // namespace bg
