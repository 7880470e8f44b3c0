// The headless host: pause/resume/quit reach components, audio plays are recorded, two
// hosts in one process step independently, shown texts report where they are.
#include <gtest/gtest.h>

#include "backends/headless/HeadlessApp.h"
#include "engine/AudioSource.h"
#include "engine/Label.h"
#include "engine/RectTransform.h"
#include "engine/Wait.h"

namespace bg::platform {
namespace {

// Runs the headless host and checks what it passes on: pause, resume and quit to components, audio
// plays to a recorded list, time to sequences and labels to a list of shown texts. Small
// components placed in the app's scene record what reaches them. Tests that depend on time or
// layout call Step themselves, since the host advances by the steps it is given.
struct LifecycleProbe : engine::Component {
    std::vector<std::string> calls;
    void OnApplicationPause(bool paused) override {
        calls.push_back(paused ? "paused" : "resumed");
    }
    void OnApplicationQuit() override { calls.push_back("quit"); }
};

TEST(HeadlessAppTest, LifecycleEventsReachComponents) {
    HeadlessApp app;
    auto& probe = app.GetScene().CreateObject("probe").AddComponent<LifecycleProbe>();
    app.Pause();
    app.Pause();  // already paused: no second call
    app.Resume();
    app.RequestQuit();
    EXPECT_EQ(probe.calls, (std::vector<std::string>{"paused", "resumed", "quit"}));
    EXPECT_TRUE(app.GetEngine().QuitRequested());
}

TEST(HeadlessAppTest, AudioPlaysAreRecordedWithPitchAndMasterVolume) {
    HeadlessApp app;
    auto& source = app.GetScene().CreateObject("cup").AddComponent<engine::AudioSource>("cup");
    source.pitch = 1.1f;
    app.GetScene().Audio().SetMasterVolume(0.0f);
    source.Play();
    // Silence does not drop the play: it is recorded with the master volume of 0 beside the
    // source's pitch.
    ASSERT_EQ(app.Audio().plays.size(), 1u);
    EXPECT_EQ(app.Audio().plays[0].clip, "cup");
    EXPECT_FLOAT_EQ(app.Audio().plays[0].pitch, 1.1f);
    EXPECT_FLOAT_EQ(app.Audio().plays[0].masterVolume, 0.0f);
}

// Counts tenths of a second on its own host's clock; the loop has no end of its own.
struct Ticker : engine::Component {
    int ticks = 0;
    engine::Task<void> Run() {
        while (true) {
            co_await engine::Wait(0.1f);
            ++ticks;
        }
    }
};

TEST(HeadlessAppTest, TwoHostsInOneProcessKeepTheirOwnTime) {
    HeadlessApp host;
    HeadlessApp client;
    auto& a = host.GetScene().CreateObject("a").AddComponent<Ticker>();
    auto& b = client.GetScene().CreateObject("b").AddComponent<Ticker>();
    a.StartSequence(a.Run());
    b.StartSequence(b.Run());
    // The host gets 60 steps and the client 30. One tick per six steps makes 10 and 5.
    for (int i = 0; i < 30; ++i) {
        host.Step(2);
        client.Step(1);
    }
    EXPECT_EQ(a.ticks, 10);
    EXPECT_EQ(b.ticks, 5);
    // A clock shared by both hosts would make the two times equal.
    EXPECT_DOUBLE_EQ(host.Clock().Now(), 2.0 * client.Clock().Now());
}

TEST(HeadlessAppTest, ShownTextsSayWhatIsShownWhere) {
    HeadlessApp app(1280, 720);
    auto& node = app.GetScene().CreateUiNode("message");
    node.Rect()->sizeDelta = {600.0f, 100.0f};
    node.AddComponent<engine::Label>("waiting for another player", 50.0f);
    app.Step();
    const auto shown = app.FindShownText("waiting for another player");
    ASSERT_TRUE(shown.has_value());
    EXPECT_NEAR(shown->rect.Center().x, 640.0f, 1e-3f);
    // 720 / 400 = 1.8, so the 600 unit width becomes 1080 pixels and the font size of 50 becomes
    // 90. The centre at 640 is half of the 1280 pixel width.
    const float scale = 720.0f / 400.0f;  // pixels per canvas unit on this screen
    EXPECT_NEAR(shown->rect.width, 600.0f * scale, 1e-3f);
    EXPECT_NEAR(shown->fontPixels, 50.0f * scale, 1e-3f);
    node.SetActive(false);
    app.Step();
    EXPECT_TRUE(app.ShownTexts().empty());
}

}  // namespace
}  // namespace bg::platform
