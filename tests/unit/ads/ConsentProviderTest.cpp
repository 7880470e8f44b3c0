/*
 * Tests the consent provider on its own in a headless scene, without the game's menus or language
 * files. Each test prepares the stored choice in the preferences, builds a provider, requests the
 * information update and then opens a form, whose buttons are tapped like a player would. Results
 * come back through callbacks on a later frame or on a tap, so the tests step the app between a
 * request and its checks. The app and its preferences are shared by everything within one test.
 */
#include "ads/ConsentProvider.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "ads/AdSettings.h"
#include "ads/ProviderScreens.h"
#include "backends/headless/HeadlessApp.h"
#include "engine/Button.h"

namespace bg {
namespace {

// Records one completion.
struct Outcome {
    // Kept apart from the error, because a success also arrives without one: done with no error is
    // success, not done is still waiting.
    bool done = false;
    std::optional<FormError> error;

    // The callback writes into this object, so the Outcome has to stay alive until the provider
    // has answered.
    FormErrorCallback Callback() {
        return [this](const std::optional<FormError>& e) {
            done = true;
            error = e;
        };
    }
};

class ConsentProviderTest : public ::testing::Test {
protected:
    void SetUp() override { app.Load(); }

    AdSettings Settings(bool privacyOptionsRequired) {
        AdSettings s = AdSettings::BuildDefaults();
        s.privacyOptionsRequired = privacyOptionsRequired;
        return s;
    }

    // Requests the information update and runs the one frame its answer needs. The tests call it
    // before opening a form, except the one that checks what happens without it.
    void UpdateInfo(ConsentProvider& consent) {
        Outcome update;
        consent.RequestConsentInfoUpdate(update.Callback());
        EXPECT_FALSE(update.done) << "completions never run inside the call";
        app.Step();
        ASSERT_TRUE(update.done);
        EXPECT_FALSE(update.error.has_value());
    }

    // Null means either that there is no form or that the form has no such button; check FormShown
    // first when the difference matters.
    engine::SceneObject* FormButton(const char* name) {
        engine::SceneObject* root = app.GetScene().Find(kConsentFormName);
        return root != nullptr ? root->FindDescendant(name) : nullptr;
    }

    // A form that exists in the scene but is hidden does not count as shown.
    bool FormShown() {
        engine::SceneObject* root = app.GetScene().Find(kConsentFormName);
        return root != nullptr && root->IsShown();
    }

    platform::HeadlessApp app;
};

// Answers the first form once with each button and follows the choice into CanRequestAds and the
// preferences: allow stores 1, deny stores 0.
TEST_F(ConsentProviderTest, FirstStartAsksAndStoresTheChoice) {
    struct Case {
        const char* button;
        bool canRequestAds;
        int stored;
    };
    const Case cases[] = {{kConsentAllowButtonName, true, 1}, {kConsentDenyButtonName, false, 0}};
    for (const Case& c : cases) {
        // Both cases share one preference store. Without this the second would find the 1 stored
        // by the first and show no form.
        app.Preferences().DeleteKey(ConsentProvider::kConsentKey);
        ConsentProvider consent(app.GetScene(), Settings(true));
        UpdateInfo(consent);
        EXPECT_FALSE(consent.CanRequestAds()) << "no ads before the user has answered";

        Outcome form;
        consent.LoadAndShowConsentFormIfRequired(form.Callback());
        app.Step(3);
        EXPECT_TRUE(FormShown());
        // Without the game's language the keys show: each in its place.
        EXPECT_TRUE(app.FindShownText(kAllowAdsKey).has_value());
        EXPECT_TRUE(app.FindShownText(kAdsBeforeAMatchKey).has_value());
        EXPECT_FALSE(form.done) << "the form waits for the user";

        ASSERT_NE(FormButton(c.button), nullptr);
        // The tap itself completes the callback and stores the choice; the form leaves the screen
        // by the next frame, hence the step before the last check.
        EXPECT_TRUE(app.TapObject(*FormButton(c.button)));
        EXPECT_TRUE(form.done);
        EXPECT_FALSE(form.error.has_value());
        EXPECT_EQ(consent.CanRequestAds(), c.canRequestAds);
        // The default of -1 keeps a stored denial, 0, apart from no entry at all.
        EXPECT_EQ(app.Preferences().GetInt(ConsentProvider::kConsentKey, -1), c.stored);
        app.Step();
        EXPECT_FALSE(FormShown());
    }
}

TEST_F(ConsentProviderTest, LaterStartsUseTheStoredChoiceWithoutAForm) {
    app.Preferences().SetInt(ConsentProvider::kConsentKey, 1);
    ConsentProvider consent(app.GetScene(), Settings(false));
    // A stored choice does not settle this status: it stays Unknown until the information update
    // has completed.
    EXPECT_EQ(consent.GetPrivacyOptionsRequirementStatus(),
              PrivacyOptionsRequirementStatus::Unknown);
    UpdateInfo(consent);
    EXPECT_EQ(consent.GetPrivacyOptionsRequirementStatus(),
              PrivacyOptionsRequirementStatus::NotRequired);

    Outcome form;
    consent.LoadAndShowConsentFormIfRequired(form.Callback());
    app.Step();
    // Success without a form: the stored choice answers the request by the next frame, and nothing
    // has to be tapped.
    EXPECT_TRUE(form.done);
    EXPECT_FALSE(form.error.has_value());
    EXPECT_FALSE(FormShown());
    EXPECT_TRUE(consent.CanRequestAds());
}

// Calling in the wrong order is reported through the callback as an error with a message, and no
// form appears.
TEST_F(ConsentProviderTest, FormBeforeTheInformationUpdateFails) {
    ConsentProvider consent(app.GetScene(), Settings(true));
    Outcome form;
    consent.LoadAndShowConsentFormIfRequired(form.Callback());
    app.Step();
    ASSERT_TRUE(form.done);
    ASSERT_TRUE(form.error.has_value());
    EXPECT_FALSE(form.error->message.empty());
    EXPECT_FALSE(FormShown());
}

TEST_F(ConsentProviderTest, PrivacyOptionsFormChangesTheChoiceWhereRequired) {
    app.Preferences().SetInt(ConsentProvider::kConsentKey, 1);
    ConsentProvider consent(app.GetScene(), Settings(true));
    UpdateInfo(consent);
    EXPECT_EQ(consent.GetPrivacyOptionsRequirementStatus(),
              PrivacyOptionsRequirementStatus::Required);

    Outcome options;
    consent.ShowPrivacyOptionsForm(options.Callback());
    app.Step();
    EXPECT_TRUE(FormShown());
    EXPECT_TRUE(app.FindShownText(kAdsAllowedNowKey).has_value());

    // Asks again while the first form is open. The second request gets an error, and the first
    // must stay usable: the tap below still completes it and changes the stored 1 to 0.
    Outcome second;
    consent.ShowPrivacyOptionsForm(second.Callback());
    app.Step();
    ASSERT_TRUE(second.done);
    EXPECT_TRUE(second.error.has_value()) << "one form at a time";

    EXPECT_TRUE(app.TapObject(*FormButton(kConsentDenyButtonName)));
    EXPECT_TRUE(options.done);
    EXPECT_FALSE(options.error.has_value());
    EXPECT_FALSE(consent.CanRequestAds());
    EXPECT_EQ(app.Preferences().GetInt(ConsentProvider::kConsentKey, -1), 0);
}

// Closing counts as success, not as an error or a denial: the callback gets no error and the
// stored 1 stays.
TEST_F(ConsentProviderTest, PrivacyOptionsFormClosesWithoutChangingTheChoice) {
    app.Preferences().SetInt(ConsentProvider::kConsentKey, 1);
    ConsentProvider consent(app.GetScene(), Settings(true));
    UpdateInfo(consent);
    // The second round would fail with the one-form-at-a-time error if closing did not free the
    // provider for another form.
    for (int time = 0; time < 2; ++time) {  // and opens again after closing
        Outcome options;
        consent.ShowPrivacyOptionsForm(options.Callback());
        app.Step();
        ASSERT_TRUE(FormShown());
        ASSERT_NE(FormButton(kConsentCloseButtonName), nullptr);
        // The device's back key has to work as the close button here, since leaving without a new
        // choice is allowed.
        EXPECT_TRUE(
            FormButton(kConsentCloseButtonName)->GetComponent<engine::Button>()->answersBackKey);
        EXPECT_TRUE(app.TapObject(*FormButton(kConsentCloseButtonName)));
        app.Step();
        EXPECT_TRUE(options.done);
        EXPECT_FALSE(options.error.has_value());
        EXPECT_FALSE(FormShown());
        EXPECT_TRUE(consent.CanRequestAds());
        EXPECT_EQ(app.Preferences().GetInt(ConsentProvider::kConsentKey, -1), 1);
    }
}

// Before any choice is stored there is nothing to fall back on, so this form offers no close
// button, unlike the privacy-options form.
TEST_F(ConsentProviderTest, TheFirstConsentFormCannotBeClosedWithoutAChoice) {
    ConsentProvider consent(app.GetScene(), Settings(true));
    UpdateInfo(consent);
    Outcome form;
    consent.LoadAndShowConsentFormIfRequired(form.Callback());
    app.Step(3);
    // Needed before the null check below, which would also pass if no form had opened at all.
    ASSERT_TRUE(FormShown());
    EXPECT_EQ(FormButton(kConsentCloseButtonName), nullptr);
}

// The counterpart with the setting off: the request ends in an error with a message, no form
// opens, and the stored permission still holds.
TEST_F(ConsentProviderTest, PrivacyOptionsFormFailsWhereNotRequired) {
    app.Preferences().SetInt(ConsentProvider::kConsentKey, 1);
    ConsentProvider consent(app.GetScene(), Settings(false));
    UpdateInfo(consent);
    Outcome options;
    consent.ShowPrivacyOptionsForm(options.Callback());
    app.Step();
    ASSERT_TRUE(options.done);
    ASSERT_TRUE(options.error.has_value());
    EXPECT_FALSE(options.error->message.empty());
    EXPECT_FALSE(FormShown());
    EXPECT_TRUE(consent.CanRequestAds());
}

}  // namespace
}  // namespace bg
