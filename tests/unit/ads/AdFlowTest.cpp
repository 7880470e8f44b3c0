/*
 * Runs the ad and consent flow through the real game scene on a headless platform. Most tests use
 * scripted SDKs that hold back each answer until the test releases it, so the order is Open, then
 * PassConsent, then FinishLoad or FailLoad, and only then the menus. What the flow does next shows
 * in its held interstitial, showingAd and go2menu, and in the call counts of the scripted SDKs.
 * The ShippedAdsTest cases at the end build the game with its own consent and house-ad providers
 * instead, and tap their forms on screen.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <filesystem>

#include "AdFlowFixture.h"
#include "ads/ConsentProvider.h"
#include "ads/ProviderScreens.h"
#include "backends/desktop/FriBidiShaper.h"
#include "backends/headless/LogCapture.h"
#include "backends/shared/MemoryPreferenceStore.h"
#include "backends/shared/MemorySaveStore.h"
#include "game/LanguageHelper.h"
#include "game/save/MatchKeeper.h"

namespace bg {
namespace {

using GameType = Game::GameType;
using platform::LogLevel;
using Status = PrivacyOptionsRequirementStatus;

class AdFlowTest : public AdFlowFixture {};

// Releases one answer at a time and checks the counters on both sides of it, so a step that runs
// too early fails here: information update, consent form, SDK initialisation, first load.
TEST_F(AdFlowTest, StartUpAsksForConsentThenStartsAdsAndTheFirstLoad) {
    Open();
    EXPECT_EQ(consent.infoUpdateRequests, 1) << "consent is requested before the first frame";
    EXPECT_EQ(consent.consentFormRequests, 0);
    ASSERT_TRUE(consent.FinishInfoUpdate());
    EXPECT_EQ(consent.consentFormRequests, 1);
    // The information update alone must not start the ad SDK; the form has to complete first.
    EXPECT_EQ(ads.initializeCalls, 0);
    ASSERT_TRUE(consent.FinishConsentForm());
    EXPECT_EQ(ads.initializeCalls, 1);
    EXPECT_TRUE(ads.loadedAdUnits.empty()) << "loading waits for the initialisation";
    // This one completion both hands over the request configuration with the test device ids and
    // starts the first load.
    ASSERT_TRUE(ads.FinishInitialize());
    ASSERT_TRUE(ads.requestConfiguration.has_value());
    EXPECT_EQ(ads.requestConfiguration->testDeviceIds,
              (std::vector<std::string>{"device-one", "device-two"}));
    EXPECT_EQ(ads.loadedAdUnits, std::vector<std::string>{"unit-under-test"});
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

// An error in either consent step ends the start-up chain there: one error line holding just the
// SDK's message, no SDK start, no privacy-options button. The match must still be playable.
TEST_F(AdFlowTest, ConsentFailuresAreLoggedAndNeverStopTheGame) {
    struct Case {
        const char* name;
        bool infoUpdateFails;
    };
    for (const Case& c : {Case{"information update", true}, Case{"consent form", false}}) {
        SCOPED_TRACE(c.name);
        // The fixture lives for the whole test, so counters and log lines from the first case
        // would carry into the second. Assigning fresh objects resets them in place before Open
        // wires them in again.
        ads = ScriptedAdSdk{};
        consent = ScriptedConsentSdk{};
        log.lines.clear();
        Open(Status::Required);
        const FormError error{std::string("the ") + c.name + " failed"};
        if (c.infoUpdateFails) {
            ASSERT_TRUE(consent.FinishInfoUpdate(error));
            EXPECT_EQ(consent.consentFormRequests, 0);
        } else {
            ASSERT_TRUE(consent.FinishInfoUpdate());
            ASSERT_TRUE(consent.FinishConsentForm(error));
        }
        // Compares error lines only, since other parts of the game may log information lines in
        // between.
        ASSERT_EQ(ErrorLines(), std::vector<std::string>{error.message});
        EXPECT_EQ(ads.initializeCalls, 0) << "the ad SDK is not started by this step";
        EXPECT_FALSE(Shown(game->Menus().privacyOptionsButton))
            << "nor is the privacy-options button";

        // The match still starts at once; a later load follows the usual rule.
        PressPlay(GameType::OnePlayer);
        EXPECT_TRUE(game->IsPlaying());
        // canRequestAds is still true in the script, so pressing play with no ad held asks for one
        // even though the initialisation never ran. The count goes from 0 to 1.
        EXPECT_EQ(ads.loadedAdUnits.size(), 1u);
    }
}

// Here the form succeeds but the answer is no. PassConsent then skips FinishInitialize, because no
// initialisation is pending, and neither play nor the return to the menu may ask for an ad.
TEST_F(AdFlowTest, ConsentThatForbidsAdsNeverLoadsAndNeverWaits) {
    Open(Status::NotRequired, /*canRequestAds=*/false);
    PassConsent();
    EXPECT_EQ(ads.initializeCalls, 0);
    for (GameType type : {GameType::OnePlayer, GameType::TwoPlayer}) {
        PressPlay(type);
        EXPECT_TRUE(game->IsPlaying()) << "the match starts at once";
        // LeaveMatch steps 3.5 s after the back button, the same time after which an ad would
        // show; with none, the menu must already be there.
        LeaveMatch();
        EXPECT_FALSE(game->IsPlaying());
        EXPECT_TRUE(TopMenuShown()) << "the menu returns at once";
        EXPECT_FALSE(flow.showingAd);
    }
    EXPECT_TRUE(ads.loadedAdUnits.empty()) << "no interstitial is ever loaded";
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(AdFlowTest, PlayBeforeAnyAdHasLoadedStartsAtOnceAndLoadsAgain) {
    Open();
    PassConsent();
    // This is the load that the initialisation started; it is deliberately left unanswered while
    // play is pressed.
    ASSERT_EQ(ads.PendingLoads(), 1);
    PressPlay(GameType::OnePlayer);
    EXPECT_TRUE(game->IsPlaying());
    EXPECT_FALSE(flow.showingAd);
    // Play finds no ad held and starts its own load without looking at the one under way, so 1
    // pending becomes 2.
    EXPECT_EQ(ads.PendingLoads(), 2) << "a further load begins";

    // Both loads complete: the last one is kept, the earlier one released.
    auto first = ads.FinishLoad();
    auto second = ads.FinishLoad();
    // When the second ad arrives it replaces the first in the flow. The first must lose its closed
    // listener as well as be destroyed, or a late close event could still drive the menus.
    EXPECT_TRUE(first->destroyed);
    EXPECT_EQ(first->ClosedListenerCount(), 0);
    EXPECT_FALSE(second->destroyed);
    EXPECT_EQ(flow.interstitial, second);
    EXPECT_EQ(second->ClosedListenerCount(), 1);
}

// Two ways to have nothing to show when play is pressed: no ad is held after a failed load, or one
// is held that reports it cannot be shown. Both must start the match without waiting.
TEST_F(AdFlowTest, AFailedOrUnshowableAdContinuesAtOnceAndStartsANewLoad) {
    struct Case {
        const char* name;
        bool loadFails;
    };
    for (const Case& c : {Case{"load fails", true}, Case{"cannot be shown now", false}}) {
        SCOPED_TRACE(c.name);
        ads = ScriptedAdSdk{};
        consent = ScriptedConsentSdk{};
        Open();
        PassConsent();
        std::shared_ptr<ScriptedInterstitialAd> ad;
        // Taken after the consent flow, so the comparison at the end covers just the load result
        // and the press of play.
        const std::size_t linesBefore = log.lines.size();
        if (c.loadFails) {
            ASSERT_TRUE(ads.FailLoad("No fill."));
            // A failed load leaves the flow empty and is not retried by itself; the retry comes
            // with the next press of play.
            EXPECT_EQ(flow.interstitial, nullptr);
        } else {
            ad = ads.FinishLoad();
            ad->showable = false;
        }
        PressPlay(GameType::OnePlayer);
        EXPECT_TRUE(game->IsPlaying());
        EXPECT_FALSE(flow.showingAd);
        // Exactly one in both cases: the earlier load has been answered, and play adds one.
        EXPECT_EQ(ads.PendingLoads(), 1) << "the next load starts";
        if (ad) {
            // An ad that cannot be shown is given up, not kept for another try.
            EXPECT_EQ(ad->showCount, 0);
            EXPECT_TRUE(ad->destroyed);
        }
        EXPECT_EQ(log.lines.size(), linesBefore) << "nothing is logged";
    }
}

// Follows two local matches through four ads, one before and one after each. Every ad object is
// shown once, destroyed on closing and replaced by the next load, which is why showCount is
// compared with 1 each time and `ad` is reassigned after each close.
TEST_F(AdFlowTest, AnAdBeforeEveryLocalMatchAndAfterEveryReturn) {
    auto ad = OpenWithAdReady();
    for (GameType type : {GameType::OnePlayer, GameType::TwoPlayer}) {
        PressPlay(type);
        ASSERT_EQ(ad->showCount, 1);
        EXPECT_TRUE(flow.showingAd);
        // go2menu tells the close handler where to continue: false leads into the match, true back
        // to the menu.
        EXPECT_FALSE(flow.go2menu);
        // Ten seconds is well past the 2.7 s opening, so a match running behind the ad would be
        // noticed.
        app->StepSeconds(10.0f);
        EXPECT_FALSE(game->IsPlaying()) << "the match waits for the ad";

        // Closing it starts the match's opening at once, and the next load.
        ad->Close();
        // Checked without a step in between: the match starts inside the close event itself.
        EXPECT_TRUE(game->IsPlaying());
        EXPECT_FALSE(game->BoardScene().Layout().back2Menu);
        EXPECT_FALSE(Shown(game->Menus().privacyButton));
        EXPECT_FALSE(flow.showingAd);
        EXPECT_TRUE(ad->destroyed);
        ASSERT_EQ(ads.PendingLoads(), 1);
        ad = ads.FinishLoad();
        // The opening runs from the close: the first roll comes 2.7 s later.
        app->StepSeconds(2.6f);
        // The two steps straddle the first roll: at 2.6 s the cup is not yet on, at 2.8 s it is.
        // An opening timed from the press of play, 10 s earlier, would fail the first check.
        EXPECT_FALSE(game->BoardScene().cupAndDice.Staging().cupOn);
        app->StepSeconds(0.2f);
        EXPECT_TRUE(game->BoardScene().cupAndDice.Staging().cupOn);

        LeaveMatch();
        ASSERT_EQ(ad->showCount, 1) << "an ad when the menu returns";
        EXPECT_TRUE(flow.go2menu);
        EXPECT_FALSE(game->IsPlaying());
        EXPECT_FALSE(TopMenuShown()) << "the menu waits for the ad";
        ad->Close();
        EXPECT_TRUE(TopMenuShown());
        EXPECT_FALSE(Shown(game->Menus().privacyOptionsButton)) << "not required here";
        ASSERT_EQ(ads.PendingLoads(), 1);
        ad = ads.FinishLoad();
    }
    // Four ads were shown and destroyed; the one left is the load finished after the last return.
    EXPECT_EQ(ads.LiveAds(), 1);
}

// The same ad object is followed throughout: it stays loaded and unshown while the online match
// starts and runs, then is used on the way out.
TEST_F(AdFlowTest, NoAdBeforeAnOnlineMatchButOneAfterLeavingIt) {
    auto ad = OpenWithAdReady();
    PressPlay(GameType::MultiPlayer);
    EXPECT_EQ(ad->showCount, 0);
    EXPECT_FALSE(flow.showingAd);
    EXPECT_TRUE(Shown(game->Menus().loadingScreen));

    // The name exchange starts the online match on this device.
    game->Controller().StartGame();
    app->StepSeconds(3.0f);
    EXPECT_EQ(ad->showCount, 0);

    // Goes straight to the controller, so unlike LeaveMatch it does not wait for the back button
    // to appear on screen.
    game->Controller().BackButtonPressed();
    app->StepSeconds(kReturnSeconds);
    EXPECT_EQ(ad->showCount, 1) << "whatever kind of match was left";
    ad->Close();
    EXPECT_TRUE(TopMenuShown());
}

// Runs the button through its states for each status: hidden before consent completes, shown in
// the menu only for Required, hidden in the match, and back to the menu state afterwards. Unknown
// must behave like NotRequired.
TEST_F(AdFlowTest, PrivacyOptionsButtonOnlyWhenRequiredAndNeverDuringAMatch) {
    for (Status status : {Status::Required, Status::NotRequired, Status::Unknown}) {
        const bool required = status == Status::Required;
        SCOPED_TRACE(required ? "required" : "not required");
        ads = ScriptedAdSdk{};
        consent = ScriptedConsentSdk{};
        Open(status);
        EXPECT_FALSE(Shown(game->Menus().privacyOptionsButton)) << "hidden until consent is known";
        PassConsent();
        // Failing the load leaves no ad to show, so play leads straight into the match.
        ASSERT_TRUE(ads.FailLoad());
        EXPECT_EQ(Shown(game->Menus().privacyOptionsButton), required);

        PressPlay(GameType::OnePlayer);
        ASSERT_TRUE(game->IsPlaying());
        // Looks at every frame of the opening, up to 300 (5 s at 60 frames), because a button that
        // flashes up briefly would be missed by a check at the end.
        for (int frame = 0; frame < 5 * kFps && !Shown(game->Hud().backButton); ++frame) {
            ASSERT_FALSE(Shown(game->Menus().privacyOptionsButton)) << "frame " << frame;
            app->Step();
        }
        LeaveMatch();
        EXPECT_TRUE(TopMenuShown());
        EXPECT_EQ(Shown(game->Menus().privacyOptionsButton), required);
    }

    // The button of the last round (required) shows the form; its failure is logged.
    Open(Status::Required);
    PassConsent();
    // Drops what the earlier rounds logged, so the two lines checked below come from the press
    // alone.
    log.lines.clear();
    Press(game->Menus().privacyOptionsButton);
    // The loop never pressed this button, so the count is 1 even though this last Open did not
    // reset the scripted consent.
    EXPECT_EQ(consent.privacyOptionsFormRequests, 1);
    ASSERT_TRUE(consent.FinishPrivacyOptionsForm(FormError{"no form"}));
    ASSERT_EQ(log.lines.size(), 2u);
    EXPECT_EQ(log.lines[0].text, "Showing privacy options form.");
    EXPECT_EQ(log.lines[1].level, LogLevel::Error);
    EXPECT_EQ(log.lines[1].text, "Error showing privacy options form with error: no form");
}

// A start that goes straight back into a kept match: the consent known after it shows no
// privacy-options button over the match, the menu after it does.
TEST_F(AdFlowTest, NoPrivacyOptionsButtonOverAMatchGoneBackInto) {
    // The match is stored before Open, and `saves` is set before it too: Open hands the store to
    // the game just ahead of the first frame, which is where the game goes back into the kept
    // match.
    platform::MemorySaveStore kept;
    bg::Match match(MatchSetup::TwoHere("Ann", "Ben"));
    ASSERT_TRUE(match.Throw(4, 0));
    ASSERT_TRUE(match.ListMoves());
    MatchKeeper(kept).Keep(match, AnimationSpeed::Normal);
    saves = &kept;
    Open(Status::Required);
    ASSERT_TRUE(game->IsPlaying());
    PassConsent();
    // Without a loaded ad, leaving the match later leads directly to the menu.
    ASSERT_TRUE(ads.FailLoad());
    app->Step();
    EXPECT_FALSE(Shown(game->Menus().privacyOptionsButton));
    ASSERT_TRUE(app->StepUntil([&] { return Shown(game->Hud().backButton); }, 60 * kFps));
    LeaveMatch();
    EXPECT_TRUE(TopMenuShown());
    EXPECT_TRUE(Shown(game->Menus().privacyOptionsButton));
}

// Pausing normally goes back to the top menu, as PauseWithoutAnAdGoesBack shows. While an ad is up
// that must not happen, since its close handler still has to continue into the match or the menu.
TEST_F(AdFlowTest, PauseWhileAnAdShowsLeavesTheGameAsItWas) {
    // A snapshot of what is on screen and which state the game is in. Comparing two of these
    // catches any change without listing the expected value of each entry, which differs between
    // the two cases.
    const auto screen = [this] {
        std::vector<bool> shown;
        for (auto* button : game->Menus().optionButtons) {
            shown.push_back(Shown(button));
        }
        for (auto* object :
             {game->Hud().backButton, game->Menus().playButton, game->Menus().loadingScreen,
              game->Menus().privacyButton, game->Hud().viewButton}) {
            shown.push_back(Shown(object));
        }
        shown.push_back(game->IsPlaying());
        shown.push_back(game->BoardScene().Layout().back2Menu);
        return shown;
    };
    for (bool go2menu : {false, true}) {
        SCOPED_TRACE(go2menu ? "ad on the way to the menu" : "ad before the match");
        ads = ScriptedAdSdk{};
        consent = ScriptedConsentSdk{};
        std::shared_ptr<ScriptedInterstitialAd> ad;
        if (go2menu) {
            Open();
            PassConsent();
            // Gets an ad onto the return path only: the first load fails, so the match starts
            // without one and requests another. That load finishes during the match, and
            // LeaveMatch then shows it.
            ASSERT_TRUE(ads.FailLoad());  // no ad before this match
            PressPlay(GameType::OnePlayer);
            ASSERT_TRUE(game->IsPlaying());
            ad = ads.FinishLoad();
            ASSERT_NE(ad, nullptr);
            LeaveMatch();
        } else {
            ad = OpenWithAdReady();
            PressPlay(GameType::OnePlayer);
        }
        ASSERT_TRUE(flow.showingAd);
        const std::vector<bool> before = screen();

        app->Pause();
        // Frames are run both while paused and after resuming, so a change that only takes effect
        // on a later frame is caught too.
        app->Step(30);
        app->Resume();
        app->Step(30);
        EXPECT_EQ(screen(), before);
        EXPECT_TRUE(flow.showingAd);

        ad->Close();
        // The pause must not have lost the destination: closing still leads to the match in one
        // case and to the menu in the other.
        EXPECT_EQ(game->IsPlaying(), !go2menu);
        EXPECT_EQ(TopMenuShown(), go2menu);
    }
}

TEST_F(AdFlowTest, PauseWithoutAnAdGoesBack) {
    OpenWithAdReady();
    Option(0);
    ASSERT_TRUE(Shown(game->Menus().playButton));
    // With an ad loaded but not showing, the pause leaves the setup screen at once; no frame is
    // needed before the menu is back.
    app->Pause();
    EXPECT_TRUE(TopMenuShown());
    EXPECT_FALSE(Shown(game->Menus().playButton));
}

TEST_F(AdFlowTest, QuitReleasesTheLoadedAd) {
    // The test keeps its own shared pointer, so the destroyed flag can still be read after the
    // flow lets go of the ad.
    auto ad = OpenWithAdReady();
    app->RequestQuit();
    EXPECT_TRUE(ad->destroyed);
    EXPECT_EQ(flow.interstitial, nullptr);
}

// Consent is left unanswered here: the page must be reachable before any of it completes. Its
// address comes from the function that Open passes to the installation.
TEST_F(AdFlowTest, PrivacyButtonOpensThePolicyPage) {
    Open();
    Press(game->Menus().privacyButton);
    EXPECT_EQ(app->System().openedUrls, std::vector<std::string>{kPrivacyPage});
}

// The providers this build ships, through the real game: the consent form on the first
// start, a house ad before the match, the stored choice on the next start.
TEST(ShippedAdsTest, ConsentFormThenHouseAdBeforeTheMatch) {
    AdSettings settings = AdSettings::BuildDefaults();
    // A failure rate of 0 makes the load certain, and the short times set the waits below: 0.5 s
    // until an ad is held, 2 s until it can be closed.
    settings.houseAdLoadSeconds = 0.5;
    settings.houseAdFailureRate = 0.0;
    settings.houseAdCloseDelaySeconds = 2.0;
    settings.privacyOptionsRequired = true;
    // Declared outside the loop on purpose: it is the only thing that survives from the first
    // start to the second, while the app and the game are built anew.
    platform::MemoryPreferenceStore preferences;

    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start == 0 ? "first start" : "second start");
        const platform::desktop::FriBidiShaper shaper;
        GameComposition composition(shaper, BG_LANGUAGE_FOLDER, nullptr, "http://service.test");
        platform::HeadlessApp app(1920, 1080, &preferences);
        app.System().deviceLanguage = "en_GB";
        GameScene built = composition.Build(app.GetScene(), settings);
        app.Step(3);

        engine::SceneObject* form = app.GetScene().Find(kConsentFormName);
        if (start == 0) {
            ASSERT_NE(form, nullptr);
            ASSERT_TRUE(form->IsShown()) << "asked on the first start";
            ASSERT_TRUE(app.TapObject(*form->FindDescendant(kConsentAllowButtonName)));
        } else {
            EXPECT_EQ(form, nullptr) << "the stored choice is used";
        }
        // Allows 120 frames, 2 s at 60 a second, for a load that takes 0.5 s.
        ASSERT_TRUE(
            app.StepUntil([&] { return composition.AdFlow()->interstitial != nullptr; }, 2 * 60));
        EXPECT_TRUE(built.game.Menus().privacyOptionsButton->IsShown());

        ASSERT_TRUE(app.PressButton(*built.game.Menus().optionButtons[0]));
        ASSERT_TRUE(app.PressButton(*built.game.Menus().playButton));
        engine::SceneObject* adRoot = app.GetScene().Find(kHouseAdName);
        ASSERT_NE(adRoot, nullptr);
        EXPECT_TRUE(adRoot->IsShown());
        EXPECT_FALSE(built.game.IsPlaying());
        // Just past the 2 s close delay, so the close button can be tapped.
        app.StepSeconds(2.1f);
        ASSERT_TRUE(app.TapObject(*adRoot->FindDescendant(kHouseAdCloseButtonName)));
        EXPECT_TRUE(built.game.IsPlaying()) << "the match starts as the ad closes";
        EXPECT_FALSE(built.game.Menus().privacyOptionsButton->IsShown());
    }
    // The -1 would mean that nothing was stored; 1 is the allowed choice from the first start,
    // unchanged by the second.
    EXPECT_EQ(preferences.GetInt(ConsentProvider::kConsentKey, -1), 1);
}

// The consent form, the house ad, the privacy-options form and the privacy page in each of
// the game's languages: every word from that language's file, none missing.
TEST(ShippedAdsTest, SpeakEveryLanguageOfTheGame) {
    // The codes are the file names without extension, so a new language file is tested
    // automatically.
    std::vector<std::string> codes;
    for (const auto& entry : std::filesystem::directory_iterator(BG_LANGUAGE_FOLDER)) {
        codes.push_back(entry.path().stem().string());
    }
    // Guards against an empty or incomplete folder, where the loop would pass without testing
    // much. Adding or removing a language means changing this number.
    ASSERT_EQ(codes.size(), 11u);
    AdSettings settings = AdSettings::BuildDefaults();
    // With no policy address configured, the page is expected on the service address with the
    // language code appended, as checked at the end of the loop.
    settings.privacyPolicyUrl.clear();
    settings.houseAdLoadSeconds = 0.1;
    settings.houseAdFailureRate = 0.0;
    settings.houseAdCloseDelaySeconds = 0.5;
    settings.privacyOptionsRequired = true;
    for (const std::string& code : codes) {
        SCOPED_TRACE(code);
        // A fresh log for each language, so a missing key is reported under the code it belongs
        // to.
        platform::LogCapture log;
        const platform::desktop::FriBidiShaper shaper;
        GameComposition composition(shaper, BG_LANGUAGE_FOLDER, nullptr, "http://service.test");
        platform::HeadlessApp app;
        app.System().deviceLanguage = code;
        GameScene built = composition.Build(app.GetScene(), settings);
        app.Step(3);
        // A lookup that answers with the key itself counts as a missing text. Without that test, a
        // key drawn on screen in place of its translation would pass as shown.
        const auto shown = [&](const char* key) {
            const std::string text = composition.Texts().GetTextValue(key);
            return text != key && app.FindShownText(text).has_value();
        };
        for (const char* key : {kAdsInThisGameKey, kAdsBeforeAMatchKey, kAllowAdsQuestionKey,
                                kAllowAdsKey, kNoAdsKey}) {
            EXPECT_TRUE(shown(key)) << key;
        }
        engine::SceneObject* form = app.GetScene().Find(kConsentFormName);
        ASSERT_NE(form, nullptr);
        ASSERT_TRUE(app.TapObject(*form->FindDescendant(kConsentAllowButtonName)));
        ASSERT_TRUE(
            app.StepUntil([&] { return composition.AdFlow()->interstitial != nullptr; }, 60));

        ASSERT_TRUE(app.PressButton(*built.game.Menus().privacyOptionsButton));
        app.Step();
        for (const char* key : {kPrivacyOptionsKey, kAdsAllowedNowKey, kChooseAgainKey}) {
            EXPECT_TRUE(shown(key)) << key;
        }
        // Looked up again, because this is the form opened by the privacy-options button and the
        // earlier pointer belongs to the first one.
        form = app.GetScene().Find(kConsentFormName);
        ASSERT_NE(form, nullptr);
        ASSERT_TRUE(app.TapObject(*form->FindDescendant(kConsentAllowButtonName)));
        app.Step();

        ASSERT_TRUE(app.PressButton(*built.game.Menus().optionButtons[0]));
        ASSERT_TRUE(app.PressButton(*built.game.Menus().playButton));
        app.StepSeconds(0.6f);
        for (const char* key : {kGameTitleKey, kHouseAdTaglineKey, kAdBadgeKey, kCloseKey}) {
            EXPECT_TRUE(shown(key)) << key;
        }
        engine::SceneObject* ad = app.GetScene().Find(kHouseAdName);
        ASSERT_NE(ad, nullptr);
        ASSERT_TRUE(app.TapObject(*ad->FindDescendant(kHouseAdCloseButtonName)));
        EXPECT_TRUE(built.game.IsPlaying());

        // The running match has hidden the menu's privacy button, so it is switched on by hand to
        // reach the page without playing to the end.
        built.game.Menus().privacyButton->SetActive(true);
        ASSERT_TRUE(app.PressButton(*built.game.Menus().privacyButton));
        EXPECT_EQ(app.System().openedUrls,
                  std::vector<std::string>{"http://service.test/privacy?lang=" + code});
        // Catches missing keys beyond the ones listed above, as long as the game asked for them on
        // the way.
        EXPECT_FALSE(log.Contains("text for key")) << "a key missing in " << code;
    }
}

}  // namespace
}  // namespace bg
