// The frame loop's order: events, frame pollers, components; pollers removed while polling.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backends/headless/HeadlessApp.h"
#include "engine/Component.h"

namespace bg::engine {
namespace {

// Pollers and a component append to this shared list as the app steps and pauses, and the test
// compares the whole list. It is global, so it is cleared before use.
std::vector<std::string> order;

struct Stepper : Component {
    void Update(float) override { order.push_back("update"); }
    void OnApplicationPause(bool) override { order.push_back("pause"); }
};

TEST(EngineTest, EventsThenPollersThenComponentsEachFrame) {
    order.clear();
    platform::HeadlessApp app;
    app.GetScene().CreateObject("stepper").AddComponent<Stepper>();
    std::size_t once = 0;
    // The poller captures once by reference because its number is known only after AddFramePoller
    // returns. Removing itself must not make the loop skip the next poller.
    once = app.GetEngine().AddFramePoller([&] {
        order.push_back("once");
        app.GetEngine().RemoveFramePoller(once);
    });
    app.GetEngine().AddFramePoller([&] { order.push_back("poll"); });
    app.Step();
    app.Pause();
    EXPECT_EQ(order,
              (std::vector<std::string>{"once", "poll", "update", "pause", "poll", "update"}));
}

}  // namespace
}  // namespace bg::engine
