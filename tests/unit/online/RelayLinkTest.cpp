// RelayLink's delivery between two devices over a channel that loses, repeats and cuts:
// whatever the channel does, each message arrives once and in order once everything kept
// has been sent again, and what a restarted process restores carries on the same.
#include <gtest/gtest.h>

#include <deque>
#include <random>
#include <string>
#include <vector>

#include "online/RelayLink.h"

namespace bg {
namespace {

// One direction of the relay: payloads in order, some lost, some sent twice.
struct Channel {
    std::deque<std::string> inFlight;
    void Put(const std::string& payload) { inFlight.push_back(payload); }
};

// Two links that talk through two channels: `Step` moves what is in flight, losing a share;
// `Resume` is a reconnect: what is in flight is lost, then each side sends its kept ones.
class Pair {
public:
    explicit Pair(unsigned seed) : random_(seed) {}

    void Say(int side, const std::string& message) {
        auto payload = links_[side].Send(message);
        ASSERT_TRUE(payload.has_value());
        toOther_[side].Put(*payload);
        said_[side].push_back(message);
    }
    void Step(double lossShare, double repeatShare) {
        std::uniform_real_distribution<double> chance(0, 1);
        for (int side = 0; side < 2; ++side) {
            auto& channel = toOther_[side].inFlight;
            while (!channel.empty()) {
                const std::string payload = channel.front();
                channel.pop_front();
                if (chance(random_) < lossShare) {
                    continue;
                }
                Deliver(1 - side, payload);
                if (chance(random_) < repeatShare) {
                    Deliver(1 - side, payload);
                }
            }
            if (auto acknowledgement = links_[1 - side].TakeAcknowledgement()) {
                toOther_[1 - side].Put(*acknowledgement);
            }
        }
    }
    void Resume() {
        for (int side = 0; side < 2; ++side) {
            toOther_[side].inFlight.clear();
        }
        for (int side = 0; side < 2; ++side) {
            for (const std::string& payload : links_[side].Unacknowledged()) {
                toOther_[side].Put(payload);
            }
        }
    }
    void Restart(int side) { links_[side] = RelayLink(links_[side].Save()); }

    const std::vector<std::string>& Said(int side) const { return said_[side]; }
    const std::vector<std::string>& Heard(int side) const { return heard_[side]; }
    RelayLink& Link(int side) { return links_[side]; }

private:
    void Deliver(int side, const std::string& payload) {
        if (auto message = links_[side].Receive(payload)) {
            heard_[side].push_back(*message);
        }
    }

    std::mt19937 random_;
    RelayLink links_[2];
    Channel toOther_[2];
    std::vector<std::string> said_[2];
    std::vector<std::string> heard_[2];
};

TEST(RelayLinkTest, WhatEverTheChannelDoesEachMessageArrivesOnceInOrder) {
    const struct {
        const char* what;
        double loss;
        double repeat;
        int resumeEvery;  // steps
    } cases[] = {
        {"a clean channel", 0, 0, 0},
        {"repeats only", 0, 0.3, 0},
        {"losses, each cut followed by a resume", 0.3, 0, 3},
        {"losses and repeats, resumes now and then", 0.2, 0.2, 5},
        {"a resume after every step", 0.5, 0.5, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Pair pair(7);
        for (int step = 0; step < 200; ++step) {
            pair.Say(step % 2, "m" + std::to_string(step));
            if (step % 3 == 0) {
                pair.Say(1 - step % 2, "x" + std::to_string(step));
            }
            pair.Step(c.loss, c.repeat);
            if (c.resumeEvery > 0 && step % c.resumeEvery == 0) {
                pair.Resume();
            }
        }
        // The links settle: resumes until nothing is kept.
        for (int round = 0; round < 50; ++round) {
            pair.Resume();
            pair.Step(0, 0);
            pair.Step(0, 0);
        }
        for (int side = 0; side < 2; ++side) {
            EXPECT_EQ(pair.Heard(1 - side), pair.Said(side));
            EXPECT_TRUE(pair.Link(side).Unacknowledged().empty());
        }
    }
}

TEST(RelayLinkTest, ARestartedSideCarriesOnFromItsSave) {
    Pair pair(3);
    pair.Say(0, "before");
    pair.Step(0, 0);
    pair.Say(0, "unacknowledged");  // lost with the process's connection
    pair.Restart(0);
    pair.Say(0, "after");
    pair.Resume();
    pair.Step(0, 0);
    pair.Step(0, 0);
    EXPECT_EQ(pair.Heard(1), (std::vector<std::string>{"before", "unacknowledged", "after"}));
}

TEST(RelayLinkTest, TheWireIsTheNumberTheAcknowledgementThenTheMessage) {
    RelayLink link;
    EXPECT_EQ(link.Send("ab"), std::string("\0\0\0\1\0\0\0\0ab", 10));
    EXPECT_FALSE(link.TakeAcknowledgement().has_value());  // nothing delivered yet
    EXPECT_EQ(link.Receive(std::string("\0\0\0\1\0\0\0\1hi", 10)), "hi");
    EXPECT_TRUE(link.Unacknowledged().empty());  // "ab" was acknowledged
    EXPECT_EQ(link.TakeAcknowledgement(), std::string("\0\0\0\0\0\0\0\1", 8));
    EXPECT_FALSE(link.TakeAcknowledgement().has_value());
    EXPECT_FALSE(link.Receive(std::string("\0\0\0\3\0\0\0\1late", 12)).has_value());  // a gap
    EXPECT_FALSE(link.Receive("short").has_value());
}

TEST(RelayLinkTest, KeepingTooMuchFailsTheLink) {
    RelayLink link;
    for (std::size_t i = 0; i < RelayLink::kMaxKeptMessages; ++i) {
        ASSERT_TRUE(link.Send("m").has_value());
    }
    EXPECT_FALSE(link.Send("one more").has_value());
    EXPECT_TRUE(link.Failed());
}

}  // namespace
}  // namespace bg
