// A rolling restart and a crash under twenty online matches: one Redis, three relay
// processes, two API processes (real clocks), forty headless games. Each relay process in
// turn is drained (SIGTERM: its devices are sent to another relay and take their seats back
// there) and started again on its port; then the busiest one is killed with SIGKILL and its
// devices take their seats back on the others once it is taken for gone. Every match
// finishes, won, with both boards equal after every throw and move and every deal verified.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "GameDevice.h"
#include "RedisProcess.h"
#include "TestServer.h"
#include "engine/Label.h"
#include "game/LanguageHelper.h"
#include "online/AuthenticationService.h"

namespace bg::testing {
namespace {

using server::testing::RedisProcess;

constexpr int kMatches = 20;

class ClusterRestartTest : public ::testing::Test {
protected:
    std::string Flags(const std::string& role) const {
        return "--store " + redis.Url() + " --role " + role +
               " --drain-seconds 10 --max-connections-per-address 100000"
               " --limit-signin 100000 --limit-create 100000 --limit-join 100000"
               " --limit-query 100000";
    }
    struct Match {
        std::unique_ptr<GameDevice> host;
        std::unique_ptr<GameDevice> client;
    };
    // Steps every device once, each choosing a move when it is its turn.
    void StepAll() {
        for (Match& match : matches) {
            for (GameDevice* device : {match.host.get(), match.client.get()}) {
                device->ChooseRandomMove();
                device->Step();
            }
        }
    }
    bool StepAllUntil(const std::function<bool()>& done, int maxRounds = 100000) {
        for (int round = 0; round < maxRounds; ++round) {
            if (done()) {
                return true;
            }
            StepAll();
        }
        return done();
    }
    bool AllPlaying() const {
        return std::all_of(matches.begin(), matches.end(),
                           [](const Match& m) { return m.host->InMatch() && m.client->InMatch(); });
    }
    // Every match has seen at least `count` throws and moves.
    bool Progressed(std::size_t count) const {
        return std::all_of(matches.begin(), matches.end(), [count](const Match& m) {
            return m.host->snapshots.size() >= count && m.client->snapshots.size() >= count;
        });
    }
    // Where every match stands, for a failure's message.
    std::string Describe() const {
        std::string text;
        for (std::size_t i = 0; i < matches.size(); ++i) {
            text += "\nmatch " + std::to_string(i);
            for (const GameDevice* device : {matches[i].host.get(), matches[i].client.get()}) {
                text += " | " + std::to_string(device->snapshots.size()) + " steps, link " +
                        std::to_string(static_cast<int>(device->services.networkManager.Link())) +
                        " port " +
                        std::to_string(device->services.transport.RelayData()
                                           ? device->services.transport.RelayData()->port
                                           : 0) +
                        " sockets " + std::to_string(device->network.SocketsOpened()) +
                        (device->InMatch() ? " playing" : " not playing");
            }
        }
        return text;
    }
    // Drains `relay`, keeps the matches going until it has exited, and starts it again.
    void RollingRestart(TestServer& relay) {
        ASSERT_TRUE(AllPlaying());
        ASSERT_GT(relay.Metric("bg_relay_connections"), 0);  // it carries matches
        relay.Terminate();
        ASSERT_TRUE(StepAllUntil([&] { return relay.Wait(0) != -1; }));
        EXPECT_EQ(relay.Wait(0), 0);
        relay.Restart();
    }

    RedisProcess redis;
    TestServer relays[3] = {TestServer(Flags("relay"), false), TestServer(Flags("relay"), false),
                            TestServer(Flags("relay"), false)};
    TestServer apiA{Flags("api"), false};
    TestServer apiB{Flags("api"), false};
    std::vector<Match> matches;
};

TEST_F(ClusterRestartTest, MatchesOutliveARollingRestartAndACrashOfTheirRelays) {
    for (int i = 0; i < kMatches; ++i) {
        matches.push_back(
            {std::make_unique<GameDevice>(apiA.Address(), "H" + std::to_string(i), 0.25f, 100 + i),
             std::make_unique<GameDevice>(apiB.Address(), "C" + std::to_string(i), 0.25f,
                                          200 + i)});
    }
    ASSERT_TRUE(StepAllUntil([&] {
        return std::all_of(matches.begin(), matches.end(), [](Match& m) {
            return Authentication::PlayerId(m.host->services).has_value() &&
                   Authentication::PlayerId(m.client->services).has_value();
        });
    }));
    for (Match& match : matches) {
        match.host->PlayOnline(true);
    }
    ASSERT_TRUE(StepAllUntil([&] {
        return std::all_of(matches.begin(), matches.end(), [](const Match& m) {
            return !m.host->game.Menus().showJoinCode->text.empty();
        });
    }));
    for (Match& match : matches) {
        match.client->PlayOnline(true, match.host->game.Menus().showJoinCode->text);
    }
    ASSERT_TRUE(StepAllUntil([&] { return AllPlaying(); }));

    for (int r = 0; r < 3; ++r) {
        ASSERT_TRUE(StepAllUntil([&] { return Progressed(10 + 15 * r); }))
            << "relay " << r << Describe();
        RollingRestart(relays[r]);
    }
    ASSERT_TRUE(StepAllUntil([&] { return Progressed(55); })) << Describe();
    ASSERT_TRUE(AllPlaying());

    // The busiest relay dies. Its devices find the others once it is taken for gone (the
    // games' clocks wait meanwhile, as the relay's liveness is on the real clock).
    TestServer* busiest = &relays[0];
    for (TestServer& relay : relays) {
        if (relay.Metric("bg_relay_connections") > busiest->Metric("bg_relay_connections")) {
            busiest = &relay;
        }
    }
    ASSERT_GT(busiest->Metric("bg_relay_connections"), 0);
    const int deadPort = busiest->Port();
    const Match* onIt = nullptr;
    for (const Match& match : matches) {
        if (match.host->services.transport.RelayData()->port == deadPort) {
            onIt = &match;
        }
    }
    ASSERT_NE(onIt, nullptr);
    busiest->Kill();
    const auto& relayData = *onIt->host->services.transport.RelayData();
    const std::string token = onIt->host->services.client.Token();
    for (int poll = 0; poll < 100000; ++poll) {
        const int named = apiA.RelayPortFor(relayData.allocationId, token);
        if (named > 0 && named != deadPort) {
            break;
        }
    }

    ASSERT_TRUE(StepAllUntil(
        [&] {
            return std::all_of(matches.begin(), matches.end(), [](const Match& m) {
                return m.host->game.Controller().IsGameFinished() &&
                       m.client->game.Controller().IsGameFinished() &&
                       m.host->snapshots.size() == m.client->snapshots.size() &&
                       m.host->DiceVerified() && m.client->DiceVerified();
            });
        },
        400000));
    const std::string left = matches.front().host->texts.GetTextValue("left the game");
    for (int i = 0; i < kMatches; ++i) {
        const Match& match = matches[static_cast<std::size_t>(i)];
        SCOPED_TRACE("match " + std::to_string(i));
        ASSERT_EQ(match.host->snapshots.size(), match.client->snapshots.size());
        for (std::size_t k = 0; k < match.host->snapshots.size(); ++k) {
            ASSERT_EQ(match.host->snapshots[k], match.client->snapshots[k])
                << "step " << k << "\n host   " << match.host->snapshots[k].Describe()
                << "\n client " << match.client->snapshots[k].Describe();
        }
        EXPECT_EQ(match.host->EndScreenText().find(left), std::string::npos);
        EXPECT_EQ(match.client->EndScreenText().find(left), std::string::npos);
        // Every relay was drained once: every device moved at least once.
        EXPECT_GE(match.host->network.SocketsOpened(), 2);
        EXPECT_GE(match.client->network.SocketsOpened(), 2);
    }
}

}  // namespace
}  // namespace bg::testing
