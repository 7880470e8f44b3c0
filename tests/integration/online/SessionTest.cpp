// The online session against the real backgammon-server on loopback: open search, private
// games by code, failures and their one retry after a new sign-in, and leaving while a call
// is still on its way (a connection that goes away: ReconnectTest). Several devices run in this
// process, each with its own network, services and headless app, stepped frame by frame.
#include <gtest/gtest.h>

#include <memory>

#include "ProbeDevice.h"
#include "TestServer.h"
#include "backends/headless/LogCapture.h"
#include "online/AuthenticationService.h"
#include "online/MatchMakingService.h"
#include "online/ServiceClient.h"

namespace bg::testing {
namespace {

using Events = MyNetworkManagerBase::NetworkEvents;
using EventList = std::vector<Events>;

constexpr double kTokenLifetimeSeconds = 7 * 24 * 3600;
const std::string kHeartbeats =
    "bg_http_requests_total{route=\"/v1/lobbies/{id}/heartbeat\",status=\"204\"}";

void StepSeconds(ProbeDevice& device, int seconds) {
    device.Step(static_cast<int>(seconds / platform::HeadlessApp::kDefaultFrameSeconds + 0.5f));
}

class SessionTest : public ::testing::Test {
protected:
    std::unique_ptr<ProbeDevice> Device(const std::string& version = "0.1.0") {
        auto device = std::make_unique<ProbeDevice>(server.Address(), version);
        ProbeDevice* raw = device.get();
        EXPECT_TRUE(StepUntil({raw}, [&] { return PlayerIdOf(*raw).has_value(); }));
        return device;
    }
    static std::optional<std::string> PlayerIdOf(ProbeDevice& device) {
        return Authentication::PlayerId(device.services);
    }
    static void Play(ProbeDevice& device, bool isLan, const std::string& code = "") {
        device.probe->StartProcess(isLan, code, false);
    }
    static bool Connected(ProbeDevice& host, ProbeDevice& client) {
        return host.probe->Saw(Events::ServerConnected) &&
               client.probe->Saw(Events::ClientConnected) &&
               client.services.networkManager.ConnectedClientsIds().size() == 1;
    }
    // Checks the metric every 50 frames (each check is a request of its own).
    bool MetricReaches(std::initializer_list<ProbeDevice*> devices, const std::string& name,
                       double value) {
        int frame = 0;
        return StepUntil(devices,
                         [&] { return ++frame % 50 == 0 && server.Metric(name) == value; });
    }

    TestServer server;
};

TEST_F(SessionTest, OpenSearchFirstHostsSecondJoinsLocksAndTalks) {
    auto host = Device();
    auto client = Device();

    Play(*host, false);
    ASSERT_TRUE(StepUntil({host.get()}, [&] { return host->probe->Saw(Events::Waiting); }));
    EXPECT_EQ(host->probe->events, (EventList{Events::Searching, Events::Waiting}));
    EXPECT_TRUE(host->probe->joinCodes.empty());
    EXPECT_TRUE(host->services.networkManager.IsServer());

    Play(*client, false);
    ASSERT_TRUE(StepUntil({host.get(), client.get()}, [&] { return Connected(*host, *client); }));
    EXPECT_EQ(client->probe->events, (EventList{Events::Searching, Events::ClientConnected}));
    EXPECT_EQ(host->probe->events,
              (EventList{Events::Searching, Events::Waiting, Events::ServerConnected}));
    EXPECT_EQ(host->probe->opponentId, 1u);
    EXPECT_EQ(client->probe->opponentId, 0u);

    // The lobby is locked: the host's refreshed record says so, and a third searcher hosts.
    ASSERT_TRUE(StepUntil({host.get(), client.get()}, [&] {
        const auto& lobby = MatchmakingService::CurrentLobby(host->services);
        return lobby && lobby->IsLocked;
    }));
    auto third = Device();
    Play(*third, false);
    ASSERT_TRUE(StepUntil({third.get()}, [&] { return third->probe->Saw(Events::Waiting); }));

    // Named messages both ways, in order, from the right sender.
    host->probe->SendNetworkMessage(SessionProbe::kTestMessage, "one");
    host->probe->SendNetworkMessage(SessionProbe::kTestMessage, "two");
    client->probe->SendNetworkMessage(SessionProbe::kTestMessage, "three");
    ASSERT_TRUE(StepUntil({host.get(), client.get()}, [&] {
        return client->probe->received.size() == 2 && host->probe->received.size() == 1;
    }));
    using Received = std::vector<std::pair<std::uint64_t, std::string>>;
    EXPECT_EQ(client->probe->received, (Received{{0, "one"}, {0, "two"}}));
    EXPECT_EQ(host->probe->received, (Received{{1, "three"}}));

    // The joining device leaves: its last message still arrives, the host sees it go and
    // deletes its lobby.
    client->probe->SendNetworkMessage(SessionProbe::kTestMessage, "bye");
    client->probe->OnLobbyLeft();
    ASSERT_TRUE(
        StepUntil({host.get(), client.get()}, [&] { return !host->probe->disconnects.empty(); }));
    EXPECT_EQ(host->probe->received.back().second, "bye");
    EXPECT_EQ(host->probe->disconnects, (std::vector<std::uint64_t>{1}));
    third->probe->OnLobbyLeft();
    EXPECT_TRUE(MetricReaches({host.get(), client.get(), third.get()}, "bg_lobbies_live", 0));
}

TEST_F(SessionTest, PrivateGameIsJoinedByItsCodeOnlyAndAWrongCodeFails) {
    auto host = Device();
    auto client = Device();
    auto searcher = Device();
    auto wrong = Device();

    Play(*host, true);
    ASSERT_TRUE(StepUntil({host.get()}, [&] { return !host->probe->joinCodes.empty(); }));
    EXPECT_EQ(host->probe->events, (EventList{Events::ClearMessage, Events::Waiting}));
    const std::string code = host->probe->joinCodes.front();
    EXPECT_EQ(code.size(), 6u);

    // A search never finds a private lobby: the searcher hosts its own.
    Play(*searcher, false);
    ASSERT_TRUE(StepUntil({searcher.get()}, [&] { return searcher->probe->Saw(Events::Waiting); }));

    Play(*wrong, true, "ZZZZZZ");
    ASSERT_TRUE(StepUntil({wrong.get()}, [&] { return wrong->probe->Saw(Events::WrongCode); }));
    EXPECT_EQ(wrong->probe->events, (EventList{Events::ClearMessage, Events::WrongCode}));

    Play(*client, true, code);
    ASSERT_TRUE(StepUntil({host.get(), client.get()}, [&] { return Connected(*host, *client); }));
    EXPECT_EQ(client->probe->events, (EventList{Events::ClearMessage, Events::ClientConnected}));
    EXPECT_TRUE(searcher->probe->events.size() == 2 &&
                !searcher->probe->Saw(Events::ClientConnected));
}

TEST_F(SessionTest, SearchThatFindsALobbyFilledMeanwhileShowsWrongCode) {
    auto host = Device();
    auto late = Device();
    auto quick = Device();
    Play(*host, false);
    ASSERT_TRUE(StepUntil({host.get()}, [&] { return host->probe->Saw(Events::Waiting); }));

    late->network.HoldAnswersTo("/v1/lobbies/query");
    Play(*late, false);
    ASSERT_TRUE(StepUntil({late.get()}, [&] { return late->network.HeldCount() == 1; }));
    Play(*quick, false);
    ASSERT_TRUE(StepUntil({host.get(), quick.get()}, [&] { return Connected(*host, *quick); }));

    late->network.Release();
    ASSERT_TRUE(StepUntil(
        {host.get(), late.get(), quick.get()}, [&] { return late->probe->Saw(Events::WrongCode); },
        20000))
        << late->probe->events.size() << " " << int(late->probe->events.back()) << " quick "
        << quick->probe->events.size();
    EXPECT_EQ(late->probe->events, (EventList{Events::Searching, Events::WrongCode}));
}

TEST_F(SessionTest, AnotherAppVersionIsNeverMatched) {
    auto host = Device("0.1.0");
    auto other = Device("0.1.00");
    Play(*host, false);
    ASSERT_TRUE(StepUntil({host.get()}, [&] { return host->probe->Saw(Events::Waiting); }));
    Play(*other, false);
    ASSERT_TRUE(
        StepUntil({host.get(), other.get()}, [&] { return other->probe->Saw(Events::Waiting); }));
    EXPECT_EQ(other->probe->events, (EventList{Events::Searching, Events::Waiting}));
    EXPECT_FALSE(host->probe->Saw(Events::ServerConnected));
}

// An open search for a match finds only a lobby of its own length: a searcher for a 3-point
// match hosts its own lobby beside a waiting 5-point host, and the next 5-point searcher joins
// that host.
TEST_F(SessionTest, AnOpenSearchFindsOnlyALobbyOfItsLength) {
    auto five = Device();
    auto three = Device();
    auto otherFive = Device();
    five->probe->matchLength = 5;
    three->probe->matchLength = 3;
    otherFive->probe->matchLength = 5;
    Play(*five, false);
    ASSERT_TRUE(StepUntil({five.get()}, [&] { return five->probe->Saw(Events::Waiting); }));
    Play(*three, false);
    ASSERT_TRUE(
        StepUntil({five.get(), three.get()}, [&] { return three->probe->Saw(Events::Waiting); }));
    EXPECT_EQ(three->probe->events, (EventList{Events::Searching, Events::Waiting}));
    Play(*otherFive, false);
    ASSERT_TRUE(StepUntil({five.get(), three.get(), otherFive.get()},
                          [&] { return Connected(*five, *otherFive); }));
    EXPECT_EQ(otherFive->probe->events, (EventList{Events::Searching, Events::ClientConnected}));
    EXPECT_FALSE(three->probe->Saw(Events::ServerConnected));
}

TEST_F(SessionTest, UnreachableServiceShowsNoConnectionAndHoldsNothing) {
    ProbeDevice device("http://127.0.0.1:" + std::to_string(TestServer::UnusedPort()));
    Play(device, false);
    ASSERT_TRUE(StepUntil({&device}, [&] { return device.probe->Saw(Events::NoConnection); }));
    EXPECT_EQ(device.probe->events, (EventList{Events::Searching, Events::NoConnection}));
    EXPECT_FALSE(device.services.networkManager.IsListening());
    EXPECT_FALSE(MatchmakingService::CurrentLobby(device.services));
    EXPECT_FALSE(Authentication::PlayerId(device.services));
}

// The kind each failure of a service call carries, which the session decides by: an
// unreachable service, a refused sign-in (no token, or an expired one) and any other answer.
TEST_F(SessionTest, ServiceFailuresCarryTheirKind) {
    auto device = Device();
    ServiceClient unreachable(device->network,
                              "http://127.0.0.1:" + std::to_string(TestServer::UnusedPort()));
    ServiceClient anonymous(device->network, server.Address());
    struct Case {
        ServiceClient& client;
        const char* method;
        const char* path;
        engine::ServiceFailure expected;
    };
    const Case cases[] = {
        {unreachable, "GET", "/v1/auth/me", engine::ServiceFailure::Unreachable},
        {anonymous, "GET", "/v1/auth/me", engine::ServiceFailure::Unauthorized},
        {device->services.client, "GET", "/v1/lobbies/nosuchlobby", engine::ServiceFailure::Other},
        {device->services.client, "GET", "/v1/no/such/route", engine::ServiceFailure::Other},
    };
    for (const Case& c : cases) {
        std::optional<engine::ServiceFailure> kind;
        bool done = false;
        auto call = [&]() -> engine::Task<void> {
            try {
                co_await c.client.Call(c.method, c.path);
            } catch (const engine::ServiceError& error) {
                kind = error.Kind();
            }
            done = true;
        };
        device->app.GetScene().Sequences().Start(call());
        ASSERT_TRUE(StepUntil({device.get()}, [&] { return done; })) << c.path;
        EXPECT_EQ(kind, c.expected) << c.path;
    }
}

// A rejected token leads to exactly one new sign-in and a second attempt; when the second
// attempt is rejected too, a search ends in Error.
TEST_F(SessionTest, RejectedSignInIsRetriedOnce) {
    struct Case {
        bool isLan;
        bool rejectAgain;
        EventList expected;
    };
    const Case cases[] = {
        {false, false, {Events::Searching, Events::Searching, Events::Waiting}},
        {false, true, {Events::Searching, Events::Searching, Events::Error}},
        {true, false, {Events::ClearMessage, Events::ClearMessage, Events::Waiting}},
    };
    for (const auto& c : cases) {
        auto device = Device();
        const auto firstId = PlayerIdOf(*device);
        server.AdvanceClock(kTokenLifetimeSeconds + 60);
        if (c.rejectAgain) {
            // The new token reaches the device only after it has expired as well.
            device->network.HoldAnswersTo("/v1/auth/anonymous");
        }
        Play(*device, c.isLan);
        if (c.rejectAgain) {
            ASSERT_TRUE(
                StepUntil({device.get()}, [&] { return device->network.HeldCount() == 1; }));
            server.AdvanceClock(kTokenLifetimeSeconds + 60);
            device->network.Release();
        }
        ASSERT_TRUE(StepUntil({device.get()},
                              [&] { return device->probe->events.size() == c.expected.size(); }));
        EXPECT_EQ(device->probe->events, c.expected) << c.isLan << c.rejectAgain;
        EXPECT_NE(PlayerIdOf(*device), firstId);
        EXPECT_EQ(device->probe->joinCodes.size(), c.isLan ? 1u : 0u);
        device->probe->OnLobbyLeft();
    }
}

// The player presses play before the sign-in that starts the game has been answered (a slow
// link): the create is refused, and its new sign-in must neither start a second one while
// the first is under way nor lose the first's token to the late refusal, or calls of one
// player would go out with another's token. One player signs in once and hosts.
TEST_F(SessionTest, PlayBeforeTheFirstSignInIsAnsweredSignsInOnce) {
    const std::string signIns =
        "bg_http_requests_total{route=\"/v1/auth/anonymous\",status=\"201\"}";
    struct Case {
        bool holdSignIn;  // else the refusal is held, until the sign-in has been answered
        const char* what;
    };
    const Case cases[] = {
        {true, "the refusal arrives while the sign-in is under way"},
        {false, "the refusal arrives after the sign-in's token"},
    };
    const std::string create = "/v1/relay/allocations";
    for (const Case& c : cases) {
        const double before = std::max(server.Metric(signIns), 0.0);
        ProbeDevice device(server.Address(), "0.1.0", c.holdSignIn ? "/v1/auth/anonymous" : create);
        Play(device, true);  // sent without a token: refused
        ASSERT_TRUE(StepUntil({&device}, [&] {
            return device.network.HeldCount() == 1 &&
                   (c.holdSignIn ? device.network.DeliveredCount(create) == 1
                                 : PlayerIdOf(device).has_value());
        })) << c.what;
        device.network.Release();
        ASSERT_TRUE(StepUntil({&device}, [&] { return !device.probe->joinCodes.empty(); }))
            << c.what;
        EXPECT_EQ(server.Metric(signIns) - before, 1) << c.what;
        const auto& lobby = MatchmakingService::CurrentLobby(device.services);
        ASSERT_TRUE(lobby.has_value()) << c.what;
        EXPECT_EQ(lobby->HostId, Authentication::PlayerId(device.services)) << c.what;
        device.probe->OnLobbyLeft();
    }
}

TEST_F(SessionTest, CreateThatCompletesAfterLeavingReleasesItsLobby) {
    auto device = Device();
    device->network.HoldAnswersTo("/v1/lobbies");
    Play(*device, true);
    ASSERT_TRUE(StepUntil({device.get()}, [&] { return device->network.HeldCount() == 1; }));
    ASSERT_EQ(server.Metric("bg_lobbies_live"), 1);

    device->probe->OnLobbyLeft();
    device->network.Release();
    EXPECT_TRUE(MetricReaches({device.get()}, "bg_lobbies_live", 0));
    EXPECT_EQ(device->probe->events, (EventList{Events::ClearMessage}));
    EXPECT_TRUE(device->probe->joinCodes.empty());
    EXPECT_FALSE(device->services.networkManager.IsListening());
}

// The host's pings keep its lobby beyond the service's 30 s without a heartbeat, on the
// game's clock and the server's test clock moving together (a ping goes out at once and
// every 15 s, each answered in the frame it was sent); after leaving, a loop in its 15 s
// wait sends no further ping.
TEST_F(SessionTest, HeartbeatsKeepTheLobbyAliveAndStopAfterLeaving) {
    auto host = Device();
    Play(*host, true);
    ASSERT_TRUE(StepUntil({host.get()}, [&] { return !host->probe->joinCodes.empty(); }));
    for (int i = 0; i < 12; ++i) {  // one minute in 5 s steps
        StepSeconds(*host, 5);
        server.AdvanceClock(5);
    }
    EXPECT_EQ(server.Metric("bg_lobbies_live"), 1);
    const double pings = server.Metric(kHeartbeats);
    EXPECT_GE(pings, 4);

    // Counted on the device: a ping for the deleted lobby would be refused, not counted as a
    // heartbeat by the service.
    const std::size_t sent = host->network.DeliveredCount("/heartbeat");
    host->probe->OnLobbyLeft();
    EXPECT_TRUE(MetricReaches({host.get()}, "bg_lobbies_live", 0));
    StepSeconds(*host, 40);
    EXPECT_EQ(host->network.DeliveredCount("/heartbeat"), sent);
}

TEST_F(SessionTest, LockAndLeaveWithoutALobbyOnlyLog) {
    auto device = Device();
    platform::LogCapture log;
    EXPECT_EQ(MatchmakingService::GetAvailableSlots(device->services), -1);
    device->app.GetScene().StartSequence(MatchmakingService::LockLobby(device->services));
    device->app.GetScene().StartSequence(MatchmakingService::LeaveLobby(device->services));
    EXPECT_TRUE(log.Contains("Failed closing lobby: "));
    EXPECT_EQ(log.Count(platform::LogLevel::Error), 1);
}

}  // namespace
}  // namespace bg::testing
