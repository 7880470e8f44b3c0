/*
 * Drives the house interstitial ad service inside a headless app, where time moves only when a
 * test steps frames. A load is asynchronous: the fixture hands the service a callback that fills a
 * LoadResult, and the test steps the app until the answer should have come. The service works on
 * the app's scene, so the app is loaded in SetUp before any test body builds a service. From there
 * the tests follow an ad through loading or failing, showing, and ending by its close button or by
 * Destroy.
 */
#include "ads/HouseAdSdk.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "ads/AdSettings.h"
#include "ads/FullScreenPanel.h"
#include "ads/HouseInterstitialAd.h"
#include "ads/ProviderScreens.h"
#include "backends/headless/HeadlessApp.h"
#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"

namespace bg {
namespace {

constexpr int kFps = 60;

// Starts from the built defaults and overrides only what these tests depend on. The failure rate
// is a fraction from 0 to 1.
AdSettings Settings(double loadSeconds, double failureRate, double closeDelaySeconds) {
    AdSettings s = AdSettings::BuildDefaults();
    s.houseAdLoadSeconds = loadSeconds;
    s.houseAdFailureRate = failureRate;
    s.houseAdCloseDelaySeconds = closeDelaySeconds;
    return s;
}

// `done` tells a load that has not answered yet from one that has; without it, an empty ad and an
// empty error would look the same in both cases.
struct LoadResult {
    bool done = false;
    std::shared_ptr<InterstitialAd> ad;
    std::optional<LoadAdError> error;
};

class HouseAdSdkTest : public ::testing::Test {
protected:
    void SetUp() override { app.Load(); }

    void Load(HouseAdSdk& sdk, LoadResult& result, const std::string& unit = "unit") {
        // The callback holds `result` by reference, so the caller's LoadResult must stay in place
        // for as long as the service may still answer.
        sdk.LoadInterstitial(
            unit, AdRequest{},
            [&result](std::shared_ptr<InterstitialAd> ad, const std::optional<LoadAdError>& error) {
                result.done = true;
                result.ad = std::move(ad);
                result.error = error;
            });
    }

    // Gives null if the load fails, so callers assert on the pointer before using it. The wait is
    // bounded at 10 * 60 = 600 frames, far above the half-second loads used here.
    std::shared_ptr<InterstitialAd> LoadedAd(HouseAdSdk& sdk) {
        LoadResult result;
        Load(sdk, result);
        app.StepUntil([&] { return result.done; }, 10 * kFps);
        return result.ad;
    }

    platform::HeadlessApp app;
};

TEST_F(HouseAdSdkTest, LoadCompletesAfterTheConfiguredTimeFrameByFrame) {
    HouseAdSdk sdk(app.GetScene(), Settings(1.0, 0.0, 3.0));
    LoadResult result;
    Load(sdk, result);
    EXPECT_FALSE(result.done) << "a load never completes inside the call";
    // One second is 60 frames: after 59 the load must still be running, and the single step that
    // follows must finish it.
    app.Step(kFps - 1);
    EXPECT_FALSE(result.done);
    app.Step();
    ASSERT_TRUE(result.done);
    ASSERT_NE(result.ad, nullptr);
    EXPECT_FALSE(result.error.has_value());
    EXPECT_TRUE(result.ad->CanShowAd());
}

TEST_F(HouseAdSdkTest, FailureRateDecidesHowManyLoadsFail) {
    struct Case {
        double rate;
        int minFailures;
        int maxFailures;
    };
    // With 200 loads at rate 0.5 about 100 fail, with a standard deviation near 7, so 60 to 140
    // leaves more than five deviations on either side. Rates 0 and 1 must be exact.
    const Case cases[] = {{0.0, 0, 0}, {1.0, 200, 200}, {0.5, 60, 140}};
    for (const Case& c : cases) {
        // Reseeding for each case makes the draws repeatable and independent of the cases before
        // it.
        app.GetScene().GetRandom().Seed(7);
        HouseAdSdk sdk(app.GetScene(), Settings(0.1, c.rate, 3.0));
        LoadResult results[200];
        for (LoadResult& r : results) {
            Load(sdk, r);
        }
        // Twice the 0.1 second load time, so all 200 answers are due.
        app.StepSeconds(0.2f);
        int failures = 0;
        for (const LoadResult& r : results) {
            ASSERT_TRUE(r.done);
            // Compares two flags that must differ. An ad alone gives false and true, an error
            // alone gives true and false; both together or neither give equal flags and fail.
            EXPECT_NE(r.ad == nullptr, !r.error.has_value()) << "exactly one of ad and error";
            if (r.error) {
                EXPECT_EQ(r.error->message, "No fill.");
                ++failures;
            }
        }
        EXPECT_GE(failures, c.minFailures) << c.rate;
        EXPECT_LE(failures, c.maxFailures) << c.rate;
    }
}

TEST_F(HouseAdSdkTest, InitialisationCompletesNextFrameAndConfigurationIsKept) {
    HouseAdSdk sdk(app.GetScene(), Settings(1.0, 0.0, 3.0));
    bool initialised = false;
    sdk.Initialize([&](const InitializationStatus&) { initialised = true; });
    EXPECT_FALSE(initialised);
    app.Step();
    EXPECT_TRUE(initialised);
    EXPECT_TRUE(sdk.Initialized());

    sdk.SetRequestConfiguration(RequestConfiguration{{"dev-a", "dev-b"}});
    EXPECT_EQ(sdk.GetRequestConfiguration().testDeviceIds,
              (std::vector<std::string>{"dev-a", "dev-b"}));
}

TEST_F(HouseAdSdkTest, EmptyAdUnitFailsAndPendingLoadsDieWithTheService) {
    // Both results are declared outside the block so that they outlive the service whose callbacks
    // refer to them.
    LoadResult empty;
    LoadResult pending;
    {
        HouseAdSdk sdk(app.GetScene(), Settings(1.0, 0.0, 3.0));
        Load(sdk, empty, "");
        Load(sdk, pending);
        // One frame is enough for the empty unit to fail, although the configured load time is a
        // full second.
        app.Step();
        ASSERT_TRUE(empty.done);
        EXPECT_EQ(empty.ad, nullptr);
        ASSERT_TRUE(empty.error.has_value());
    }
    // Two seconds is past the one-second load time, so a load that had survived the service would
    // have answered by now.
    app.StepSeconds(2.0f);
    EXPECT_FALSE(pending.done) << "a load still running when the service ends never completes";
}

TEST_F(HouseAdSdkTest, ShownAdCoversTheGameAndClosesOnlyAfterTheDelay) {
    // A game button under the ad, in the middle of the screen.
    engine::SceneObject& gameButton = app.GetScene().CreateUiNode("GameButton");
    gameButton.Rect()->sizeDelta = {1920.0f, 1080.0f};
    gameButton.AddComponent<engine::Image>();
    int gamePresses = 0;
    gameButton.AddComponent<engine::Button>().AddListener([&] { ++gamePresses; });

    HouseAdSdk sdk(app.GetScene(), Settings(0.5, 0.0, 2.0));
    auto ad = LoadedAd(sdk);
    ASSERT_NE(ad, nullptr);
    int closed = 0;
    ad->AddClosedListener([&] { ++closed; });

    ad->Show();
    EXPECT_FALSE(ad->CanShowAd()) << "an ad is shown once";
    // The cast is unchecked and relies on this service handing out HouseInterstitialAd objects. It
    // is needed to reach View(), which is set while the ad is on screen and null once it has
    // closed.
    auto* house = static_cast<HouseInterstitialAd*>(ad.get());
    ASSERT_NE(house->View(), nullptr);
    engine::SceneObject& closeButton =
        *house->View()->Object().FindDescendant(kHouseAdCloseButtonName);
    app.Step();
    EXPECT_TRUE(app.GetScene().Find(kHouseAdName)->IsShown());
    EXPECT_TRUE(app.FindShownText(kGameTitleKey).has_value());
    EXPECT_TRUE(app.FindShownText(kAdBadgeKey).has_value());

    app.TapScreen({960.0f, 540.0f});
    EXPECT_EQ(gamePresses, 0) << "the ad catches every tap";

    // With the single step above, this comes to about 1.92 seconds, just short of the 2 second
    // delay; the next 0.15 brings it to about 2.07.
    app.StepSeconds(1.9f);
    EXPECT_FALSE(closeButton.IsShown());
    app.StepSeconds(0.15f);
    EXPECT_TRUE(closeButton.IsShown());

    EXPECT_TRUE(app.TapObject(closeButton));
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(house->View(), nullptr);
    // The view pointer is cleared at once, but the scene is searched only after another frame has
    // run.
    app.Step();
    EXPECT_EQ(app.GetScene().Find(kHouseAdName), nullptr);
    app.TapScreen({960.0f, 540.0f});
    EXPECT_EQ(gamePresses, 1) << "the game is reachable again";
}

TEST_F(HouseAdSdkTest, DestroyRemovesTheAdSilently) {
    HouseAdSdk sdk(app.GetScene(), Settings(0.5, 0.0, 0.0));
    auto ad = LoadedAd(sdk);
    ASSERT_NE(ad, nullptr);
    int closed = 0;
    // Both listeners raise the same counter. The first is removed and the second stays registered,
    // so a count of zero shows that Destroy itself does not report a close.
    const auto id = ad->AddClosedListener([&] { ++closed; });
    ad->RemoveClosedListener(id);
    ad->AddClosedListener([&] { ++closed; });
    ad->Show();
    app.Step(2);
    ad->Destroy();
    app.Step();
    EXPECT_EQ(app.GetScene().Find(kHouseAdName), nullptr);
    EXPECT_EQ(closed, 0);
    EXPECT_FALSE(ad->CanShowAd());
    // Showing a destroyed ad must do nothing, rather than build its screen again.
    ad->Show();
    app.Step();
    EXPECT_EQ(app.GetScene().Find(kHouseAdName), nullptr);
}

}  // namespace
}  // namespace bg
