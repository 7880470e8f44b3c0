// The relay WebSocket of the real server: binding with the key's MAC, ordered forwarding,
// connect/disconnect notices, the frame limit and liveness on the server's test clock.
#include <gtest/gtest.h>

#include <boost/system/system_error.hpp>

#include <atomic>
#include <memory>
#include <thread>

#include "HttpClient.h"
#include "RelayClient.h"
#include "ServerProcess.h"
#include "ServerSteps.h"
#include "protocol/DiceDeal.h"
#include "server/core/Crypto.h"

namespace bg::server::testing {
namespace {

using nlohmann::json;
using R = RelayClient;

class RelayTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        server_ = std::make_unique<ServerProcess>(
            ServerBinary(), std::vector<std::string>{"--test-clock", "--limit-signin", "100000",
                                                     "--limit-create", "100000", "--limit-join",
                                                     "100000", "--limit-query", "100000"});
    }
    static void TearDownTestSuite() {
        EXPECT_EQ(server_->Stop(), 0);
        server_.reset();
    }

    // A host allocation and `clients` joined ones.
    struct Match {
        json host;
        std::vector<json> clients;
    };
    Match NewMatch(int clients) {
        const Player host = SignIn(http);
        Match match{CreateAllocation(http, host, clients), {}};
        const std::string code =
            http.Send("GET",
                      "/v1/relay/allocations/" + std::string(match.host["allocationId"]) +
                          "/join-code",
                      "", host.token)
                .json["joinCode"];
        for (int i = 0; i < clients; ++i) {
            match.clients.push_back(http.Send("POST", "/v1/relay/join",
                                              json{{"joinCode", code}}.dump(), SignIn(http).token)
                                        .json);
        }
        return match;
    }
    // Binds the match's host and its first client, each told of the other.
    static void BindPair(const Match& match, R& host, R& client) {
        host.Bind(match.host);
        client.Bind(match.clients[0]);
        ExpectFrame(host, R::kConnected, 1);
        ExpectFrame(client, R::kConnected, 0);
    }
    static void ExpectFrame(R& client, std::uint8_t type, std::uint32_t peer,
                            const std::string& payload = "") {
        const Frame f = client.Read();
        EXPECT_EQ(f.type, type);
        EXPECT_EQ(f.peer, peer);
        EXPECT_EQ(f.payload, payload);
    }

    HttpClient http{server_->Port()};
    static std::unique_ptr<ServerProcess> server_;
};

std::unique_ptr<ServerProcess> RelayTest::server_;

TEST_F(RelayTest, TenThousandFramesArriveInOrderBothWays) {
    const Match match = NewMatch(1);
    R host(server_->Port()), client(server_->Port());
    ASSERT_EQ(host.Bind(match.host), 0u);
    ASSERT_EQ(client.Bind(match.clients[0]), 1u);
    ExpectFrame(host, R::kConnected, 1);
    ExpectFrame(client, R::kConnected, 0);

    constexpr int kFrames = 10000;
    std::thread hostWriter([&] {
        for (int i = 0; i < kFrames; ++i) {
            host.Send(R::kData, 1, "h" + std::to_string(i));
        }
    });
    std::thread clientWriter([&] {
        for (int i = 0; i < kFrames; ++i) {
            client.Send(R::kData, 0, "c" + std::to_string(i));
        }
    });
    std::thread hostReader([&] {
        for (int i = 0; i < kFrames; ++i) {
            const Frame f = host.Read();
            ASSERT_EQ(f.type, R::kData);
            ASSERT_EQ(f.peer, 1u);
            ASSERT_EQ(f.payload, "c" + std::to_string(i));
        }
    });
    for (int i = 0; i < kFrames; ++i) {
        const Frame f = client.Read();
        ASSERT_EQ(f.type, R::kData);
        ASSERT_EQ(f.peer, 0u);
        ASSERT_EQ(f.payload, "h" + std::to_string(i));
    }
    hostWriter.join();
    clientWriter.join();
    hostReader.join();
}

TEST_F(RelayTest, HostHearsClientsComeAndGoAndClientsHearTheHostLeave) {
    const Match match = NewMatch(2);
    // A client may bind before its host; it hears of the host when the host binds.
    auto first = std::make_unique<R>(server_->Port());
    ASSERT_EQ(first->Bind(match.clients[0]), 1u);
    R host(server_->Port());
    ASSERT_EQ(host.Bind(match.host), 0u);
    ExpectFrame(host, R::kConnected, 1);
    ExpectFrame(*first, R::kConnected, 0);

    R second(server_->Port());
    ASSERT_EQ(second.Bind(match.clients[1]), 2u);
    ExpectFrame(host, R::kConnected, 2);
    ExpectFrame(second, R::kConnected, 0);

    host.Send(R::kData, 2, "to two");
    ExpectFrame(second, R::kData, 0, "to two");
    host.Send(R::kData, 7, "nobody");  // dropped
    first->Close();
    first.reset();
    ExpectFrame(host, R::kDisconnected, 1);

    host.Close();
    ExpectFrame(second, R::kDisconnected, 0);
    EXPECT_EQ(second.ReadUntilClosed(), 1000);
    // The host's allocation is released with it.
    R late(server_->Port());
    late.SendBind(match.host);
    EXPECT_EQ(late.ReadUntilClosed(), 4001);
}

TEST_F(RelayTest, BindIsRefusedWithoutTheKeyAndOnlyOnceWithIt) {
    const Match match = NewMatch(1);
    json wrongConnection = match.host;
    wrongConnection["connectionData"] = match.clients[0]["connectionData"];
    json unknown = match.host;
    unknown["allocationIdBytes"] = "AAAAAAAAAAAAAAAAAAAAAA==";
    const struct {
        const char* what;
        json allocation;
        std::string key;
    } cases[] = {
        {"wrong key", match.host, std::string(32, 'k')},
        {"another participant's key", match.host, R::Decode64(match.clients[0]["key"])},
        {"wrong connection data", wrongConnection, ""},
        {"unknown allocation", unknown, ""},
    };
    for (const auto& c : cases) {
        R client(server_->Port());
        client.SendBind(c.allocation, c.key);
        EXPECT_EQ(client.ReadUntilClosed(), 4001) << c.what;
    }
    // The refusals did not use the allocation up; a second connection for a bound one,
    // host or client (whose allocation's one connection is then taken), is refused.
    R host(server_->Port()), client(server_->Port());
    EXPECT_EQ(host.Bind(match.host), 0u);
    EXPECT_EQ(client.Bind(match.clients[0]), 1u);
    for (const json& allocation : {match.host, match.clients[0]}) {
        R again(server_->Port());
        again.SendBind(allocation);
        EXPECT_EQ(again.ReadUntilClosed(), 4003);
    }
}

TEST_F(RelayTest, ProtocolViolationsClose) {
    const Match match = NewMatch(1);
    const struct {
        const char* what;
        std::string bytes;
        int code;
    } cases[] = {
        {"data before bind", R::Frame5(R::kData, 0, "x"), 4000},
        {"short frame", std::string("\x10\x00", 2), 4000},
        {"unknown type", R::Frame5(0x7f, 0, ""), 4000},
        {"bind of the wrong size", R::Frame5(R::kBind, 0, "abc"), 4000},
        {"resume of the wrong size", R::Frame5(R::kResume, 0, std::string(64, 'r')), 4000},
        {"deal request before bind", R::Frame5(R::kDealRequest, 0, ""), 4000},
        {"deal request with a payload", R::Frame5(R::kDealRequest, 0, "6"), 4000},
        {"frame over 4 KiB", R::Frame5(R::kPing, 0, std::string(4092, 'x')), 1009},
    };
    for (const auto& c : cases) {
        R client(server_->Port());
        client.SendBytes(c.bytes);
        EXPECT_EQ(client.ReadUntilClosed(), c.code) << c.what;
    }
    R whole(server_->Port());
    whole.SendMany(R::kPing, 0, std::string(4200, 'x'), 1);  // one WebSocket frame over 4 KiB
    EXPECT_EQ(whole.ReadUntilClosed(), 1009);
    // Exactly 4096 bytes is fine; a client may only talk to the host.
    R host(server_->Port()), client(server_->Port());
    host.Bind(match.host);
    client.Bind(match.clients[0]);
    ExpectFrame(client, R::kConnected, 0);
    client.Send(R::kPing, 0, std::string(4091, 'p'));
    ExpectFrame(client, R::kPong, 0, std::string(4091, 'p'));
    client.Send(R::kData, 5, "sideways");
    EXPECT_EQ(client.ReadUntilClosed(), 4000);
    ExpectFrame(host, R::kConnected, 1);
    ExpectFrame(host, R::kDisconnected, 1);
}

// Each match's dice: the commitment with BOUND, every deal to both devices in the order
// dealt and naming who asked (so asking for more changes nothing the other does not see),
// and the revealed seed that proves them all; after the reveal nothing more is dealt.
TEST_F(RelayTest, DealsReachBothDevicesAndTheRevealedSeedProvesThem) {
    const Match match = NewMatch(1);
    R host(server_->Port()), client(server_->Port());
    BindPair(match, host, client);
    ASSERT_EQ(host.Commitment().size(), 32u);
    EXPECT_EQ(client.Commitment(), host.Commitment());

    std::vector<protocol::Deal> deals;
    for (const std::uint32_t asker : {0u, 1u, 1u, 1u, 0u}) {
        (asker == 0 ? host : client).Send(R::kDealRequest, 0);
        const Frame seenByHost = host.Read();
        const Frame seenByClient = client.Read();
        ASSERT_EQ(seenByHost.type, R::kDeal);
        EXPECT_EQ(seenByHost.peer, asker);
        EXPECT_EQ(seenByClient.type, R::kDeal);
        EXPECT_EQ(seenByClient.peer, asker);
        EXPECT_EQ(seenByClient.payload, seenByHost.payload);
        const auto deal = protocol::ParseDealPayload(seenByHost.payload);
        ASSERT_TRUE(deal);
        EXPECT_EQ(deal->number, deals.size() + 1);
        deals.push_back(*deal);
    }

    client.Send(R::kRevealRequest, 0);
    const Frame reveal = host.Read();
    ASSERT_EQ(reveal.type, R::kReveal);
    EXPECT_EQ(reveal.peer, 1u);
    ExpectFrame(client, R::kReveal, 1, reveal.payload);
    EXPECT_EQ(crypto::Sha256(reveal.payload), host.Commitment());
    for (const protocol::Deal& deal : deals) {
        EXPECT_EQ(deal.dice, protocol::DealDice(deal.number,
                                                [&](std::string_view message) {
                                                    return crypto::HmacSha256(reveal.payload,
                                                                              message);
                                                }))
            << "deal " << deal.number;
    }
    host.Send(R::kDealRequest, 0);
    host.Send(R::kPing, 0, "after");
    ExpectFrame(host, R::kPong, 0, "after");  // no deal came before it
}

// A device asks once a throw; one that floods gets the burst and then the rate, and is
// closed when it asks beyond them.
TEST_F(RelayTest, DealRequestsBeyondTheirRateClose) {
    constexpr int kBurst = 240;  // RelaySession::kDealRequestBurst, refilled at 1 a second
    const Match match = NewMatch(1);
    R host(server_->Port()), client(server_->Port());
    BindPair(match, host, client);
    auto readDeals = [](R& reader, int count) {
        for (int i = 0; i < count; ++i) {
            ASSERT_EQ(reader.Read().type, R::kDeal) << "deal " << i;
        }
    };
    client.SendMany(R::kDealRequest, 0, "", kBurst);
    readDeals(host, kBurst);
    readDeals(client, kBurst);
    AdvanceClock(http, 2);
    client.SendMany(R::kDealRequest, 0, "", 3);
    readDeals(host, 2);
    readDeals(client, 2);
    EXPECT_EQ(client.ReadUntilClosed(), 4029);
    ExpectFrame(host, R::kDisconnected, 1);
}

TEST_F(RelayTest, SilentPeerIsDroppedAfter15SecondsAndTheOtherSideIsTold) {
    const Match match = NewMatch(1);
    R host(server_->Port()), silent(server_->Port());
    host.Bind(match.host);
    silent.Bind(match.clients[0]);
    ExpectFrame(host, R::kConnected, 1);
    // The host keeps talking (a PING answered proves the server heard it); the client
    // reads nothing, so it answers none of the server's pings.
    for (double step : {5.0, 5.0, 4.9}) {
        AdvanceClock(http, step);
        host.Send(R::kPing, 0, "alive");
        ExpectFrame(host, R::kPong, 0, "alive");
    }
    AdvanceClock(http, 0.1);
    ExpectFrame(host, R::kDisconnected, 1);
    EXPECT_EQ(silent.ReadUntilClosed(), 4008);
}

TEST_F(RelayTest, OnlyAConnectionNotHeardForFiveSecondsIsPingedAndItsPongsKeepIt) {
    const Match match = NewMatch(1);
    R host(server_->Port()), quiet(server_->Port());
    host.Bind(match.host);
    quiet.Bind(match.clients[0]);
    ExpectFrame(host, R::kConnected, 1);
    ExpectFrame(quiet, R::kConnected, 0);
    // 36 s in steps of 4: the host is heard at every step, the client only through the
    // pongs its reads give to the server's pings. The server hears a pong when it reads it,
    // which on a busy machine may be after the clock's next step; two pings fall into these
    // 36 s even when each pong is heard two steps late.
    for (int step = 0; step < 9; ++step) {
        AdvanceClock(http, 4);
        host.Send(R::kPing, 0, "here");
        ExpectFrame(host, R::kPong, 0, "here");
        host.Send(R::kData, 1, "move");
        ExpectFrame(quiet, R::kData, 0, "move");
    }
    EXPECT_EQ(host.PingsReceived(), 0);
    EXPECT_GE(quiet.PingsReceived(), 2);
    host.Send(R::kData, 1, "still there");
    ExpectFrame(quiet, R::kData, 0, "still there");
}

TEST_F(RelayTest, UnboundConnectionsAndAllocationsExpire) {
    const Match match = NewMatch(1);
    R idle(server_->Port());
    AdvanceClock(http, 10);
    EXPECT_EQ(idle.ReadUntilClosed(), 4008);
    AdvanceClock(http, 51);
    R late(server_->Port());
    late.SendBind(match.clients[0]);
    EXPECT_EQ(late.ReadUntilClosed(), 4001);
}

// A client that stops reading is cut off at 1 MiB of queued frames, counting what its
// queue really holds (5-byte frames included), and the memory goes back when it goes.
TEST(RelaySlowReaderTest, AReaderThatStopsIsCutOffAtItsLimitAndItsMemoryIsReturned) {
    ServerProcess server(ServerBinary(), {"--threads", "1"});
    HttpClient http(server.Port());
    const Player host = SignIn(http);
    const json allocation = CreateAllocation(http, host, 1);
    const std::string code =
        http.Send("GET",
                  "/v1/relay/allocations/" + std::string(allocation["allocationId"]) + "/join-code",
                  "", host.token)
            .json["joinCode"];
    const json joined =
        http.Send("POST", "/v1/relay/join", json{{"joinCode", code}}.dump(), SignIn(http).token)
            .json;
    auto sending = std::make_unique<R>(server.Port());
    auto stalled = std::make_unique<R>(server.Port());
    R& sender = *sending;
    sender.Bind(allocation);
    stalled->Bind(joined);
    ASSERT_EQ(sender.Read().type, R::kConnected);
    const long residentBefore = server.ResidentKiB();
    const long peakBefore = server.PeakResidentKiB();

    // Empty DATA frames until the relay gives up on the client that reads nothing.
    std::atomic<bool> cutOff{false};
    std::thread flood([&] {
        while (!cutOff.load()) {
            sender.SendMany(R::kData, 1, "", 20000);
        }
    });
    const Frame notice = sender.Read();
    cutOff = true;
    flood.join();
    EXPECT_EQ(notice.type, R::kDisconnected);
    EXPECT_EQ(notice.peer, 1u);
    EXPECT_LT(server.PeakResidentKiB() - peakBefore, 8 * 1024);
    EXPECT_LT(server.ResidentKiB() - residentBefore, 2 * 1024);
    sending.reset();  // gone, so the stop need not wait for their answer to its close
    stalled.reset();
    EXPECT_EQ(server.Stop(), 0);
}

TEST(RelayShutdownTest, SigtermClosesRelaySocketsAndExitsZero) {
    ServerProcess server(ServerBinary(), {});
    HttpClient http(server.Port());
    const Player host = SignIn(http);
    const json allocation = CreateAllocation(http, host, 1);
    R relay(server.Port());
    relay.Bind(allocation);
    server.Terminate();
    EXPECT_EQ(relay.ReadUntilClosed(), 1001);
    EXPECT_EQ(server.Stop(), 0);
    const std::string log = server.Log();
    EXPECT_NE(log.find("\"msg\":\"stopped\""), std::string::npos);
    EXPECT_EQ(log.find(std::string(allocation["key"])), std::string::npos);
}

}  // namespace
}  // namespace bg::server::testing
