// The shared store on a real redis-server started here: the store contract suite, two
// service processes over one Redis, and an outage of Redis during a run.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "HttpClient.h"
#include "RedisProcess.h"
#include "RelayClient.h"
#include "ServerProcess.h"
#include "ServerSteps.h"
#include "StoreContract.h"
#include "server/store/LobbyIndex.h"
#include "server/store/RedisConnection.h"
#include "server/store/RedisStore.h"

namespace bg::server {
namespace {

using nlohmann::json;
using testing::HttpClient;
using testing::RedisProcess;
using testing::ServerProcess;

// One Redis for the whole contract suite, started by the first call that needs it and kept until
// the test program exits. The tests below that stop, pause or fill Redis start their own, so they
// cannot disturb this one.
RedisProcess& SharedRedis() {
    static RedisProcess redis;
    return redis;
}

INSTANTIATE_TEST_SUITE_P(
    Redis, StoreContractTest, ::testing::Values(StoreFactory([] {
        // Each store the factory makes starts on an empty Redis, because the contract tests share
        // one server and would otherwise see each other's lobbies. The flush also empties whatever
        // an earlier store from this factory still relies on.
        RedisConnection("127.0.0.1", SharedRedis().Port(), 0).Command({"FLUSHALL"});
        return std::make_unique<RedisStore>(SharedRedis().Url());
    })));

// Points a server at the given Redis and raises its limits far above what a test sends, so that no
// request is turned away for its number rather than for what the test checks.
std::vector<std::string> ServerArgs(const RedisProcess& redis) {
    return {"--store", redis.Url(),    "--limit-signin", "100000",        "--limit-create",
            "100000",  "--limit-join", "100000",         "--limit-query", "100000"};
}

// Checks that state written through one process is usable through the other. The lobby, its join
// code and the allocation are created through A and then found, joined and redeemed through B. The
// relay sockets are different: both must be opened on A, the relay the allocation names, although
// the guest only ever called B's API.
TEST(RedisServerTest, TwoProcessesShareLobbiesAndTheRelayNamedInTheAllocation) {
    RedisProcess redis;
    ServerProcess a(testing::ServerBinary(), ServerArgs(redis));
    ServerProcess b(testing::ServerBinary(), ServerArgs(redis));
    HttpClient apiA(a.Port()), apiB(b.Port());

    // The host works through process A, the joiner through process B.
    const testing::Player host = testing::SignIn(apiA);
    const testing::Player guest = testing::SignIn(apiB);
    const json allocation = testing::CreateAllocation(apiA, host, 1);
    const std::string joinCode =
        apiA.Send("GET",
                  "/v1/relay/allocations/" + std::string(allocation["allocationId"]) + "/join-code",
                  "", host.token)
            .json["joinCode"];
    // The same string is stored under index N1 and used as the query's filter value, so the lobby
    // is found through its indexed data and not by its name or code.
    const std::string version = "redis-" + std::to_string(a.Port());
    const json lobby =
        testing::CreateLobby(apiA, host,
                             {{"name", "Match"},
                              {"maxPlayers", 2},
                              {"data",
                               {{"j", {{"value", joinCode}, {"visibility", "member"}}},
                                {"v", {{"value", version}, {"index", "N1"}}}}}});
    const json query = {{"count", 1},
                        {"filters", {{{"field", "N1"}, {"op", "eq"}, {"value", version}}}}};
    const auto found = apiB.Send("POST", "/v1/lobbies/query", query.dump(), guest.token).json;
    ASSERT_EQ(found["results"].size(), 1u);
    EXPECT_EQ(found["results"][0]["id"], lobby["id"]);
    const auto joined = apiB.Send("POST", "/v1/lobbies/join-by-code",
                                  json{{"lobbyCode", lobby["lobbyCode"]}}.dump(), guest.token);
    ASSERT_EQ(joined.status, 200);
    const auto relayJoin =
        apiB.Send("POST", "/v1/relay/join",
                  json{{"joinCode", joined.json["data"]["j"]["value"]}}.dump(), guest.token);
    ASSERT_EQ(relayJoin.status, 201) << relayJoin.body;
    // Both meet on the relay the allocation names: process A's.
    EXPECT_EQ(relayJoin.json["relay"]["port"], a.Port());
    testing::RelayClient hostRelay(a.Port()),
        guestRelay(relayJoin.json["relay"]["port"].get<int>());
    // The host binds first and gets id 0, the guest id 1. The guest's bind makes the relay tell
    // both sides, so each has a kConnected frame to read before data; the host's is still waiting
    // when the guest sends its roll.
    EXPECT_EQ(hostRelay.Bind(allocation), 0u);
    EXPECT_EQ(guestRelay.Bind(relayJoin.json), 1u);
    EXPECT_EQ(guestRelay.Read().type, testing::RelayClient::kConnected);
    guestRelay.Send(testing::RelayClient::kData, 0, "roll 3 5");
    EXPECT_EQ(hostRelay.Read().type, testing::RelayClient::kConnected);
    EXPECT_EQ(hostRelay.Read().payload, "roll 3 5");
    // Only A is told to stop, yet both sockets must close with 1001 (going away), which shows that
    // the guest was really connected to A. B keeps running until its own Stop().
    a.Terminate();
    EXPECT_EQ(hostRelay.ReadUntilClosed(), 1001);
    EXPECT_EQ(guestRelay.ReadUntilClosed(), 1001);
    EXPECT_EQ(a.Stop(), 0);
    EXPECT_EQ(b.Stop(), 0);
}

// Splits the service into two API and two relay processes over one Redis. The API processes hold
// no relay sockets, so the allocation has to carry a relay's port, and the guest must get the same
// port from the other API process. Both clients then connect there and exchange a frame.
TEST(RedisServerTest, ApiAndRelayRolesMeetOnTheRelayTheAllocationNames) {
    RedisProcess redis;
    auto with = [&](const char* role) {
        auto args = ServerArgs(redis);
        args.insert(args.end(), {"--role", role});
        return args;
    };
    ServerProcess relay1(testing::ServerBinary(), with("relay"));
    ServerProcess relay2(testing::ServerBinary(), with("relay"));
    ServerProcess apiA(testing::ServerBinary(), with("api"));
    ServerProcess apiB(testing::ServerBinary(), with("api"));
    HttpClient httpA(apiA.Port()), httpB(apiB.Port()), relayHttp(relay1.Port());

    // Each process serves only its part.
    EXPECT_EQ(relayHttp.Send("POST", "/v1/auth/anonymous").status, 404);
    EXPECT_EQ(relayHttp.Send("GET", "/healthz").status, 200);
    // The RelayClient constructor connects, does the WebSocket handshake and waits for the
    // challenge, so a process without the relay role makes it throw.
    EXPECT_THROW(testing::RelayClient{apiA.Port()}, std::exception);

    const testing::Player host = testing::SignIn(httpA);
    const testing::Player guest = testing::SignIn(httpB);
    const json allocation = testing::CreateAllocation(httpA, host, 1);
    const int relayPort = allocation["relay"]["port"];
    // Either relay is a correct choice, so the test accepts both and uses the chosen port from
    // here on. Connecting to a fixed one would fail whenever the other was named.
    EXPECT_TRUE(relayPort == relay1.Port() || relayPort == relay2.Port()) << relayPort;
    const std::string joinCode =
        httpA
            .Send("GET",
                  "/v1/relay/allocations/" + std::string(allocation["allocationId"]) + "/join-code",
                  "", host.token)
            .json["joinCode"];
    const auto joined =
        httpB.Send("POST", "/v1/relay/join", json{{"joinCode", joinCode}}.dump(), guest.token).json;
    EXPECT_EQ(joined["relay"]["port"], relayPort);

    testing::RelayClient hostRelay(relayPort), guestRelay(relayPort);
    hostRelay.Bind(allocation);
    EXPECT_EQ(guestRelay.Bind(joined), 1u);
    EXPECT_EQ(hostRelay.Read().type, testing::RelayClient::kConnected);
    hostRelay.Send(testing::RelayClient::kData, 1, "1---Alice");
    EXPECT_EQ(guestRelay.Read().type, testing::RelayClient::kConnected);
    EXPECT_EQ(guestRelay.Read().payload, "1---Alice");
    // When the host leaves, the guest first gets the notice and then a normal close (1000). The
    // notice has to be read on its own, because ReadUntilClosed() discards the frames it passes.
    hostRelay.Close();
    EXPECT_EQ(guestRelay.Read().type, testing::RelayClient::kDisconnected);
    EXPECT_EQ(guestRelay.ReadUntilClosed(), 1000);
    for (ServerProcess* p : {&apiA, &apiB, &relay1, &relay2}) {
        EXPECT_EQ(p->Stop(), 0);
    }
}

// Takes Redis away under a running server and brings it back on the same port. The server is never
// restarted, so it has to find its way back to the store by itself.
TEST(RedisServerTest, RedisOutageAnswers503AndTheServiceRecovers) {
    RedisProcess redis;
    ServerProcess server(testing::ServerBinary(), ServerArgs(redis));
    HttpClient http(server.Port());
    const testing::Player player = testing::SignIn(http);
    ASSERT_EQ(http.Send("GET", "/healthz").status, 200);

    redis.Stop();
    for (const auto& [method, path] : std::vector<std::pair<std::string, std::string>>{
             {"POST", "/v1/auth/anonymous"}, {"GET", "/v1/auth/me"}, {"GET", "/healthz"}}) {
        // The token was valid before the outage. A store that cannot be asked must give 503 and
        // not "unauthorized", or a client would throw away a good session because of a passing
        // fault.
        const auto answer = http.Send(method, path, "", player.token);
        EXPECT_EQ(answer.status, 503) << path;
        EXPECT_EQ(answer.json["error"]["code"], "unavailable");
        const std::string message = answer.json["error"]["message"];
        EXPECT_EQ(message.find("unauthorized"), std::string::npos);
    }

    redis.Start();  // empty again: nothing was persisted
    // There is no retry here: the first request after the restart must already succeed. The old
    // player's token went with the old data, so the test signs in again.
    EXPECT_EQ(http.Send("GET", "/healthz").status, 200);
    const testing::Player fresh = testing::SignIn(http);
    EXPECT_EQ(http.Send("GET", "/v1/auth/me", "", fresh.token).status, 200);
    EXPECT_EQ(server.Stop(), 0);
}

// One number from Redis's INFO, e.g. ("stats", "keyspace_hits").
long long RedisInfo(const RedisProcess& redis, const std::string& section,
                    const std::string& name) {
    const std::string info =
        RedisConnection("127.0.0.1", redis.Port(), 0).Command({"INFO", section}).Text();
    // Finds the "name:" line of the INFO text and parses what follows the colon. For
    // "keyspace_hits:123" the name has 13 characters, so parsing starts at offset 14 and gives
    // 123; stoll stops at the line end. A missing name gives -1.
    const auto at = info.find(name + ":");
    return at == std::string::npos ? -1 : std::stoll(info.substr(at + name.size() + 1));
}

void RedisCommand(const RedisProcess& redis, const std::vector<std::string>& command) {
    RedisConnection("127.0.0.1", redis.Port(), 0).Command(command);
}

// Redis stays reachable here but refuses writes, unlike in the outage test. The player signs in
// before the limit is set, since signing in is itself one of the refused calls. Reads still work,
// so the token is accepted and the refusal comes from the write.
TEST(RedisServerTest, WritesRedisRefusesAnswer503AndNothingCountsAsCreated) {
    RedisProcess redis;
    ServerProcess server(testing::ServerBinary(), ServerArgs(redis));
    HttpClient http(server.Port());
    const testing::Player player = testing::SignIn(http);

    // With no memory left Redis refuses every write (as it does when loading, read-only
    // or unable to save).
    RedisCommand(redis, {"CONFIG", "SET", "maxmemory", "1"});
    const struct {
        std::string method, path, body;
    } calls[] = {
        {"POST", "/v1/auth/anonymous", ""},
        {"POST", "/v1/lobbies", R"({"name":"Match","maxPlayers":2})"},
        {"POST", "/v1/relay/allocations", R"({"maxConnections":1})"},
    };
    for (const auto& call : calls) {
        const auto answer = http.Send(call.method, call.path, call.body, player.token);
        EXPECT_EQ(answer.status, 503) << call.path << " " << answer.body;
        EXPECT_EQ(answer.json["error"]["message"],
                  "service unavailable: the store refused the request")
            << call.path;
    }
    // For Redis a maxmemory of 0 means no limit. It has to be lifted before the sign-in below,
    // which writes again.
    RedisCommand(redis, {"CONFIG", "SET", "maxmemory", "0"});

    // Nothing half-made was left behind, and the service carries on.
    EXPECT_EQ(RedisConnection("127.0.0.1", redis.Port(), 0).Command({"KEYS", "bg:code:*"}).Texts(),
              std::vector<std::string>{});
    // The refused lobby must not show up in a query either, which would happen if its index
    // entries had been written without the rest.
    EXPECT_EQ(http.Send("POST", "/v1/lobbies/query", "{}", player.token).json["results"].size(),
              0u);
    const testing::Player fresh = testing::SignIn(http);
    EXPECT_EQ(http.Send("GET", "/v1/auth/me", "", fresh.token).status, 200);
    EXPECT_EQ(server.Stop(), 0);
    // One warning per refused call, with Redis's reason.
    const std::string log = server.Log();
    // Counts the log entries whose reason starts with OOM. Each search resumes one character after
    // the last hit, so no entry counts twice. Three refused calls must give exactly three; a call
    // that logged its refusal twice would fail the test.
    std::size_t reasons = 0;
    for (auto at = log.find("\"reason\":\"OOM"); at != std::string::npos;
         at = log.find("\"reason\":\"OOM", at + 1)) {
        ++reasons;
    }
    EXPECT_EQ(reasons, std::size(calls)) << log;
}

// Measures the cost of a query, not just its answer. With 2000 lobbies that cannot match, the
// result is empty either way, so only the number of keys Redis looked up tells an indexed search
// from one that reads every lobby.
TEST(RedisServerTest, QueriesReadOnlyTheLobbiesTheirIndexSelects) {
    RedisProcess redis;
    ServerProcess server(testing::ServerBinary(), ServerArgs(redis));
    HttpClient http(server.Port());
    const testing::Player player = testing::SignIn(http);
    // Many running matches of this version: locked, no free slot, and alive for the test.
    RedisStore store(redis.Url());
    constexpr int kRunning = 2000;
    const std::int64_t now = std::chrono::duration_cast<std::chrono::milliseconds>(
                                 std::chrono::system_clock::now().time_since_epoch())
                                 .count();
    // The lobbies go straight into the store, not through HTTP. Ids running0 to running1999 and
    // codes C0 to C1999 are distinct, so no creation can fail on a collision.
    for (int i = 0; i < kRunning; ++i) {
        Lobby lobby;
        lobby.createdMs = lobby.updatedMs = lobby.heartbeatMs = now;
        lobby.id = "running" + std::to_string(i);
        lobby.name = "Match";
        lobby.hostId = "h";
        lobby.players = {{"h", 0}, {"g", 0}};
        lobby.isLocked = true;
        lobby.data = {{"v", {"0.1.0", Visibility::Public, "N1"}}};
        ASSERT_TRUE(store
                        .CreateLobby(
                            lobby, [i] { return "C" + std::to_string(i); }, kRunning)
                        .Ok());
    }
    // All 2000 lobbies match the N1 filter and fail the one on isLocked. Reading each N1 match to
    // test the rest would cost about 2000 lookups against the 50 allowed, so the indexes have to
    // be combined first.
    const json search = {{"count", 1},
                         {"filters",
                          {{{"field", "availableSlots"}, {"op", "eq"}, {"value", "1"}},
                           {{"field", "isLocked"}, {"op", "eq"}, {"value", "0"}},
                           {{"field", "N1"}, {"op", "eq"}, {"value", "0.1.0"}}}}};
    // No index covers the name, so lobbies must be read one by one. The allowance grows by
    // kMaxExaminedLobbies, the cap on how many a query may examine.
    const json byName = {{"filters", {{{"field", "name"}, {"op", "eq"}, {"value", "none"}}}}};
    const struct {
        const char* what;
        json query;
        long long maxKeysRead;  // with a margin for the token, the indexes and the sweep
    } cases[] = {
        {"the game's search", search, 50},
        {"a filter without an index", byName, 50 + static_cast<long long>(kMaxExaminedLobbies)},
    };
    for (const auto& c : cases) {
        // keyspace_hits is a running total for the whole Redis server, so only the difference
        // around the request counts. This test's own Redis keeps lookups by other tests out of it.
        const long long before = RedisInfo(redis, "stats", "keyspace_hits");
        const auto answer = http.Send("POST", "/v1/lobbies/query", c.query.dump(), player.token);
        ASSERT_EQ(answer.status, 200) << answer.body;
        EXPECT_TRUE(answer.json["results"].empty()) << c.what;
        EXPECT_LE(RedisInfo(redis, "stats", "keyspace_hits") - before, c.maxKeysRead) << c.what;
    }
    EXPECT_EQ(server.Stop(), 0);
}

// Freezes Redis so that a BIND has to wait for the store, then floods the same connection. The
// relay must give up with a close code that invites a retry, without buffering the flood
// meanwhile.
TEST(RedisServerTest, ABindWaitingOnAStoreThatDoesNotAnswerHoldsNothingAndIsToldToRetry) {
    RedisProcess redis;
    ServerProcess server(testing::ServerBinary(), ServerArgs(redis));
    HttpClient http(server.Port());
    const testing::Player host = testing::SignIn(http);
    const json allocation = testing::CreateAllocation(http, host, 1);
    testing::RelayClient relay(server.Port());
    const long peakBefore = server.PeakResidentKiB();

    redis.Pause();
    // SendBind() and not Bind(), which would block reading a BOUND frame that cannot come while
    // Redis is frozen.
    relay.SendBind(allocation);
    // 128 MiB of pings behind the BIND: nothing of them may pile up while the store is
    // asked. (The writes complete once the relay has given up on the store.)
    for (int i = 0; i < 32; ++i) {
        relay.SendMany(testing::RelayClient::kPing, 0, std::string(4000, 'p'), 1024);
    }
    EXPECT_EQ(relay.ReadUntilClosed(), 1013);  // try again later
    redis.Resume();
    // The figures are in KiB, so the limit is 32 MiB of growth, about a quarter of what was sent.
    // Peak memory is compared because a buffer freed before this line would not show in the
    // current size.
    EXPECT_LT(server.PeakResidentKiB() - peakBefore, 32 * 1024);
    EXPECT_EQ(server.Stop(), 0);
}

// Checks that a release which fails during an outage is not lost. The host closes while Redis is
// frozen, and the allocation must be gone once Redis answers again and the server's test clock has
// moved on.
TEST(RedisServerTest, AHostWhoLeavesDuringAnOutageIsReleasedWhenRedisIsBack) {
    RedisProcess redis;
    auto args = ServerArgs(redis);
    args.push_back("--test-clock");
    ServerProcess server(testing::ServerBinary(), args);
    HttpClient http(server.Port());
    const testing::Player host = testing::SignIn(http);
    const json allocation = testing::CreateAllocation(http, host, 1);
    const std::string codePath =
        "/v1/relay/allocations/" + std::string(allocation["allocationId"]) + "/join-code";
    // Shows that the join code exists before the outage, so the 404 at the end can only mean that
    // the allocation was released.
    ASSERT_EQ(http.Send("GET", codePath, "", host.token).status, 200);
    auto relay = std::make_unique<testing::RelayClient>(server.Port());
    relay->Bind(allocation);

    redis.Pause();
    relay->Close();
    relay.reset();
    // The release cannot reach Redis and is kept for later.
    ASSERT_TRUE(server.WaitForLog("relay release deferred", 60));
    redis.Resume();
    // One second on the test clock is enough for the kept release to be tried again, without a
    // real wait.
    testing::AdvanceClock(http, 1);
    EXPECT_EQ(http.Send("GET", codePath, "", host.token).status, 404);
    EXPECT_EQ(http.Send("GET", "/metrics").body.find("bg_relay_allocations_live 1"),
              std::string::npos);
    EXPECT_EQ(server.Stop(), 0);
}

}  // namespace
}  // namespace bg::server
