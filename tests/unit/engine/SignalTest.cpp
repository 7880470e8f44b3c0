// Signals: handlers that unsubscribe themselves or subscribe others while being raised.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Signal.h"

namespace bg::engine {
namespace {

TEST(SignalTest, HandlersMayChangeTheListWhileItIsRaised) {
    Signal<const std::string&> signal;
    std::vector<std::string> calls;
    Signal<const std::string&>::Id once = 0;
    once = signal.Subscribe([&](const std::string& text) {
        calls.push_back("once " + text);
        signal.Unsubscribe(once);
        for (int i = 0; i < 20; ++i) {  // enough to move the list
            signal.Subscribe([&calls](const std::string&) { calls.push_back("late"); });
        }
    });
    const auto always =
        signal.Subscribe([&](const std::string& text) { calls.push_back("always " + text); });
    signal.Raise("a");
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[0], "once a");
    EXPECT_EQ(calls[1], "always a");
    calls.clear();
    signal.Unsubscribe(always);
    signal.Raise("b");
    EXPECT_EQ(calls.size(), 20u);  // only the late ones remain
    signal.Clear();
    EXPECT_TRUE(signal.Empty());
}

}  // namespace
}  // namespace bg::engine
