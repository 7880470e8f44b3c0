/*
 * Presses two privacy buttons in a headless app and checks what each one reaches. One opens a web
 * page whose address comes from a function, the other asks a consent service for its options form
 * and logs the outcome. Neither component listens for presses itself here: each test adds an
 * engine button to the same node and forwards its press to ButtonPressed. The results are read
 * back from the recorded addresses, the captured log and the scripted consent service.
 */
#include <gtest/gtest.h>

#include <string>

#include "ads/PrivacyButton.h"
#include "ads/PrivacyOptionsButton.h"
#include "ads/testing/ScriptedConsentSdk.h"
#include "backends/headless/HeadlessApp.h"
#include "backends/headless/LogCapture.h"
#include "engine/Button.h"
#include "engine/Image.h"

namespace bg {
namespace {

using platform::LogLevel;

TEST(PrivacyButtonTest, OpensThePageItIsGivenAtEachPress) {
    platform::HeadlessApp app;
    engine::SceneObject& node = app.GetScene().CreateUiNode("PrivacyButton");
    node.AddComponent<engine::Image>();
    std::string language = "en";
    // The function reads `language` by reference when it is called. Were the address built once
    // here, both presses would open the "en" page.
    auto& privacy = node.AddComponent<PrivacyButton>(
        [&language] { return "https://example.org/privacy?lang=" + language; });
    node.AddComponent<engine::Button>().AddListener([&] { privacy.ButtonPressed(); });
    app.Load();
    EXPECT_TRUE(app.TapObject(node));
    language = "de";  // the language is chosen after the button is made
    EXPECT_TRUE(app.TapObject(node));
    EXPECT_EQ(app.System().openedUrls,
              (std::vector<std::string>{"https://example.org/privacy?lang=en",
                                        "https://example.org/privacy?lang=de"}));
}

class PrivacyOptionsButtonTest : public ::testing::Test {
protected:
    // Call this before app.Load(), as the tests do, so that the button is in the scene when it
    // loads. It also sets `node`, which the tests use to show and press the button. `consent` may
    // be null.
    PrivacyOptionsButton& Create(ConsentSdk* consent) {
        node = &app.GetScene().CreateUiNode("PrivacyOptionsButton");
        node->AddComponent<engine::Image>();
        auto& button = node->AddComponent<PrivacyOptionsButton>(consent);
        node->AddComponent<engine::Button>().AddListener([&button] { button.ButtonPressed(); });
        return button;
    }

    platform::HeadlessApp app;
    platform::LogCapture log;
    engine::SceneObject* node = nullptr;
};

TEST_F(PrivacyOptionsButtonTest, HidesItselfWhenCreated) {
    ScriptedConsentSdk consent;
    Create(&consent);
    app.Load();
    EXPECT_FALSE(node->ActiveSelf());
}

TEST_F(PrivacyOptionsButtonTest, ShowsTheFormAndLogsItsError) {
    ScriptedConsentSdk consent;
    Create(&consent);
    app.Load();
    // The button has hidden itself by now, so it must be made active again before it can be
    // pressed as a user would.
    node->SetActive(true);

    EXPECT_TRUE(app.PressButton(*node));
    EXPECT_EQ(consent.privacyOptionsFormRequests, 1);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].level, LogLevel::Info);
    EXPECT_EQ(log.lines[0].text, "Showing privacy options form.");

    consent.FinishPrivacyOptionsForm();  // success: nothing more is logged
    EXPECT_EQ(log.lines.size(), 1u);

    EXPECT_TRUE(app.PressButton(*node));
    consent.FinishPrivacyOptionsForm(FormError{"form unavailable"});
    // The captured lines add up over both presses: index 0 is the first press's notice, 1 the
    // second's, and 2 the error of the second form. The successful first form added none.
    ASSERT_EQ(log.lines.size(), 3u);
    EXPECT_EQ(log.lines[2].level, LogLevel::Error);
    EXPECT_EQ(log.lines[2].text, "Error showing privacy options form with error: form unavailable");
}

TEST_F(PrivacyOptionsButtonTest, WithoutAConsentServicePressingLogsTheError) {
    Create(nullptr);
    app.Load();
    node->SetActive(true);
    EXPECT_TRUE(app.PressButton(*node));
    // The notice is logged even with no service to ask, and the press then ends in an error, not a
    // crash. Only the fixed start of the error text is checked.
    EXPECT_EQ(log.Count(LogLevel::Info), 1);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("Error showing privacy options form with error: "));
}

}  // namespace
}  // namespace bg
