// A cluster on loopback: one Redis, two API processes and two relay processes. A host
// talking to API A and a joiner talking to API B find each other by open search and by
// join code, and play a whole match through the relay the allocation names; both devices
// must agree on the board, the dice and the legal moves after every throw and every move.
#include <gtest/gtest.h>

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

class ClusterMatchTest : public ::testing::TestWithParam<bool> {
protected:
    std::string Flags(const std::string& role) const {
        return "--store " + redis.Url() + " --role " + role +
               " --limit-signin 100000 --limit-create 100000 --limit-join 100000 --limit-query "
               "100000";
    }
    static std::unique_ptr<GameDevice> Device(const TestServer& api, const std::string& name,
                                              unsigned seed) {
        auto device = std::make_unique<GameDevice>(api.Address(), name, 0.25f, seed);
        GameDevice* raw = device.get();
        EXPECT_TRUE(
            StepUntil({raw}, [&] { return Authentication::PlayerId(raw->services).has_value(); }));
        return device;
    }

    RedisProcess redis;
    TestServer relay1{Flags("relay")};
    TestServer relay2{Flags("relay")};
    TestServer apiA{Flags("api")};
    TestServer apiB{Flags("api")};
};

TEST_P(ClusterMatchTest, HostOnOneApiAndJoinerOnAnotherPlayAWholeMatchThroughTheNamedRelay) {
    const bool byCode = GetParam();
    auto host = Device(apiA, "Ann", byCode ? 23 : 21);
    auto client = Device(apiB, "Ben", byCode ? 24 : 22);

    host->PlayOnline(byCode);
    ASSERT_TRUE(StepUntil({host.get()}, [&] {
        return host->Message() == host->texts.GetTextValue("waiting for another player") &&
               (!byCode || !host->game.Menus().showJoinCode->text.empty());
    }));
    client->PlayOnline(byCode, byCode ? host->game.Menus().showJoinCode->text : "");
    ASSERT_TRUE(StepUntil({host.get(), client.get()},
                          [&] { return host->InMatch() && client->InMatch(); }));
    EXPECT_TRUE(host->IsServer());
    EXPECT_FALSE(client->IsServer());
    for (GameDevice* device : {host.get(), client.get()}) {
        EXPECT_EQ(device->PlateName(1), "Ann");
        EXPECT_EQ(device->PlateName(2), "Ben");
    }

    // Both devices were sent to the same relay, one of the two relay processes.
    const auto& hostRelay = host->services.transport.RelayData();
    const auto& clientRelay = client->services.transport.RelayData();
    ASSERT_TRUE(hostRelay.has_value());
    ASSERT_TRUE(clientRelay.has_value());
    EXPECT_EQ(clientRelay->port, hostRelay->port);
    EXPECT_EQ(clientRelay->ipv4, hostRelay->ipv4);
    ASSERT_TRUE(hostRelay->port == relay1.Port() || hostRelay->port == relay2.Port())
        << hostRelay->port;
    TestServer& named = hostRelay->port == relay1.Port() ? relay1 : relay2;
    TestServer& other = hostRelay->port == relay1.Port() ? relay2 : relay1;
    const double namedBefore = named.Metric("bg_relay_frames_total");

    ASSERT_TRUE(StepUntil(
        {host.get(), client.get()},
        [&] {
            host->ChooseRandomMove();
            client->ChooseRandomMove();
            return host->game.Controller().IsGameFinished() &&
                   client->game.Controller().IsGameFinished() &&
                   host->snapshots.size() == client->snapshots.size();
        },
        400000));
    ASSERT_GT(host->snapshots.size(), 20u);
    for (std::size_t k = 0; k < host->snapshots.size(); ++k) {
        ASSERT_EQ(host->snapshots[k], client->snapshots[k])
            << "step " << k << "\n host   " << host->snapshots[k].Describe() << "\n client "
            << client->snapshots[k].Describe();
    }
    const std::string left = host->texts.GetTextValue("left the game");
    for (GameDevice* device : {host.get(), client.get()}) {
        EXPECT_FALSE(device->EndScreenText().empty());
        EXPECT_EQ(device->EndScreenText().find(left), std::string::npos);
    }
    // The whole match went through the named relay and none of it through the other.
    EXPECT_GT(named.Metric("bg_relay_frames_total"),
              namedBefore + static_cast<double>(host->snapshots.size()) / 2);
    EXPECT_EQ(other.Metric("bg_relay_frames_total"), 0);
}

INSTANTIATE_TEST_SUITE_P(Cluster, ClusterMatchTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "ByJoinCode" : "ByOpenSearch";
                         });

}  // namespace
}  // namespace bg::testing
