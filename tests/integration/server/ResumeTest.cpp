// Seats held for devices that lost their relay connection, on the real server: what the
// others hear, what a resume brings back (the deals missed, the DATA kept, who is there),
// who may take a seat back and when it is given up; then across the relay processes of a
// cluster over one Redis: a resume on another process, a drain that moves every device, a
// process killed, a store briefly away, and deals asked through two processes at once.
#include <gtest/gtest.h>

#include <boost/system/system_error.hpp>

#include <csignal>
#include <memory>
#include <string>
#include <vector>

#include "HttpClient.h"
#include "RedisProcess.h"
#include "RelayClient.h"
#include "ServerProcess.h"
#include "ServerSteps.h"
#include "protocol/DiceDeal.h"

namespace bg::server::testing {
namespace {

using nlohmann::json;
using R = RelayClient;

constexpr int kResumable = 2;  // the relay protocol version that holds seats

std::string Grace(std::uint32_t ms) {
    std::string bytes;
    for (int shift = 24; shift >= 0; shift -= 8) {
        bytes.push_back(static_cast<char>((ms >> shift) & 0xff));
    }
    return bytes;
}

struct Match {
    json host;
    json client;
    std::string clientToken;
};

Match NewMatch(const HttpClient& http) {
    const Player host = SignIn(http);
    const Player client = SignIn(http);
    Match match{CreateAllocation(http, host, 1), {}, client.token};
    const std::string code =
        http.Send("GET",
                  "/v1/relay/allocations/" + std::string(match.host["allocationId"]) + "/join-code",
                  "", host.token)
            .json["joinCode"];
    match.client =
        http.Send("POST", "/v1/relay/join", json{{"joinCode", code}}.dump(), client.token).json;
    return match;
}

// Where the API sends the client's device to take its seat back: the relay's port.
int RelayNamedFor(const HttpClient& http, const Match& match) {
    const auto answer = http.Send(
        "GET", "/v1/relay/allocations/" + std::string(match.client["allocationId"]) + "/relay", "",
        match.clientToken);
    return answer.status == 200 ? answer.json["relay"]["port"].get<int>() : -answer.status;
}

void ExpectFrame(R& client, std::uint8_t type, std::uint32_t peer,
                 const std::string& payload = "") {
    const Frame f = client.Read();
    EXPECT_EQ(f.type, type);
    EXPECT_EQ(f.peer, peer);
    EXPECT_EQ(f.payload, payload);
}

std::uint32_t DealNumber(const Frame& frame) {
    const auto deal = protocol::ParseDealPayload(frame.payload);
    return deal ? deal->number : 0;
}

// Both bound as devices that can resume, each told of the other.
void BindPair(const Match& match, R& host, R& client) {
    host.Bind(match.host, kResumable);
    client.Bind(match.client, kResumable);
    ExpectFrame(host, R::kConnected, 1);
    ExpectFrame(client, R::kConnected, 0);
}

// Loses the client's connection without a close, as when its device goes out of reach;
// the host hears that the seat is held for the grace.
void LoseClient(R& host, std::unique_ptr<R>& client) {
    client->Drop();
    client.reset();
    ExpectFrame(host, R::kAbsent, 1, Grace(60000));
}

// Binds the host and a client on the relay at `port`, then loses the client's connection;
// its secret.
std::string BindAndLoseClient(int port, const Match& match, R& host) {
    auto client = std::make_unique<R>(port);
    BindPair(match, host, *client);
    const std::string secret = client->Secret();
    LoseClient(host, client);
    return secret;
}

// ---- one process, on the server's test clock

class ResumeTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        server_ = std::make_unique<ServerProcess>(
            ServerBinary(),
            std::vector<std::string>{"--test-clock", "--limit-signin", "100000", "--limit-create",
                                     "100000", "--limit-join", "100000", "--limit-resume", "3"});
    }
    static void TearDownTestSuite() {
        EXPECT_EQ(server_->Stop(), 0);
        server_.reset();
    }

    HttpClient http{server_->Port()};
    static std::unique_ptr<ServerProcess> server_;
};

std::unique_ptr<ServerProcess> ResumeTest::server_;

TEST_F(ResumeTest, ALostSeatIsHeldAndTakenBackWithWhatItMissed) {
    const Match match = NewMatch(http);
    R host(server_->Port());
    auto client = std::make_unique<R>(server_->Port());
    BindPair(match, host, *client);
    host.Send(R::kDealRequest, 0);
    ExpectFrame(host, R::kDeal, 0, client->Read().payload);  // deal 1, seen by both
    const std::string secret = client->Secret();
    ASSERT_EQ(secret.size(), 32u);
    EXPECT_NE(secret, host.Secret());

    LoseClient(host, client);
    // Meanwhile: two deals, and DATA the relay keeps for the seat.
    for (int i = 0; i < 2; ++i) {
        host.Send(R::kDealRequest, 0);
        ASSERT_EQ(host.Read().type, R::kDeal);
    }
    host.Send(R::kData, 1, "kept 1");
    host.Send(R::kData, 1, "kept 2");
    AdvanceClock(http, 10);

    R back(server_->Port());
    const std::vector<Frame> before = back.Resume(match.client, secret, 1);
    ASSERT_EQ(before.size(), 3u);
    EXPECT_EQ(before[0].type, R::kDeal);
    EXPECT_EQ(DealNumber(before[0]), 2u);
    EXPECT_EQ(DealNumber(before[1]), 3u);
    EXPECT_EQ(before[2].type, R::kConnected);
    EXPECT_EQ(before[2].peer, 0u);
    EXPECT_EQ(back.Commitment(), host.Commitment());
    ExpectFrame(back, R::kData, 0, "kept 1");
    ExpectFrame(back, R::kData, 0, "kept 2");
    ExpectFrame(host, R::kConnected, 1);
    // The match goes on both ways.
    back.Send(R::kData, 0, "moved");
    ExpectFrame(host, R::kData, 1, "moved");
    host.Send(R::kData, 1, "and back");
    ExpectFrame(back, R::kData, 0, "and back");
}

// Who may take a held seat back, and when it is too late. Each case loses the client's
// connection, then tries RESUME in its own way.
TEST_F(ResumeTest, TakingASeatBackAcrossTheCases) {
    const struct {
        const char* what;
        bool wrongSecret;
        double waitSeconds;  // on the server's clock, after the loss
        int closeCode;       // 0: resumed
    } cases[] = {
        {"at once", false, 0, 0},
        {"just within the grace", false, 59.5, 0},
        {"with a wrong secret (refused, nothing changes)", true, 0, 4004},
        {"after the grace (the seat was given up)", false, 60, 4006},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Match match = NewMatch(http);
        R host(server_->Port());
        const std::string secret = BindAndLoseClient(server_->Port(), match, host);
        // The host is heard every 5 s, so only the absent seat runs out of time.
        for (double waited = 0; waited < c.waitSeconds;) {
            const double step = std::min(5.0, c.waitSeconds - waited);
            AdvanceClock(http, step);
            waited += step;
            host.Send(R::kPing, 0, "here");
            if (waited >= 60) {
                ExpectFrame(host, R::kDisconnected, 1);
            }
            ExpectFrame(host, R::kPong, 0, "here");
        }
        R back(server_->Port());
        std::string tried = secret;
        if (c.wrongSecret) {
            tried[0] = static_cast<char>(tried[0] ^ 1);
        }
        if (c.closeCode != 0) {
            back.SendResume(match.client, tried, 0);
            EXPECT_EQ(back.ReadUntilClosed(), c.closeCode);
        } else {
            EXPECT_NO_THROW(back.Resume(match.client, tried));
            ExpectFrame(host, R::kConnected, 1);
        }
        if (c.wrongSecret) {
            // The seat is still held for its device, which takes it back.
            R rightful(server_->Port());
            EXPECT_NO_THROW(rightful.Resume(match.client, secret));
            ExpectFrame(host, R::kConnected, 1);
        }
    }
}

TEST_F(ResumeTest, ANewerConnectionTakesTheSeatFromAnOlderOneStillOpen) {
    const Match match = NewMatch(http);
    R host(server_->Port()), client(server_->Port());
    BindPair(match, host, client);
    // The device moved networks; its old connection has not been noticed as gone.
    R newer(server_->Port());
    newer.Resume(match.client, client.Secret());
    EXPECT_EQ(client.ReadUntilClosed(), 4007);
    ExpectFrame(host, R::kConnected, 1);
    host.Send(R::kData, 1, "to the newer");
    ExpectFrame(newer, R::kData, 0, "to the newer");
}

TEST_F(ResumeTest, ADeviceThatLeavesGivesItsSeatUpAtOnce) {
    const Match match = NewMatch(http);
    R host(server_->Port()), client(server_->Port());
    BindPair(match, host, client);
    const std::string secret = client.Secret();
    client.Close();  // its own normal close: it has left the match
    ExpectFrame(host, R::kDisconnected, 1);
    R back(server_->Port());
    back.SendResume(match.client, secret, 0);
    EXPECT_EQ(back.ReadUntilClosed(), 4006);
}

// Refused resumes from one address are limited (3 a minute here): beyond them even the
// right secret is refused until the bucket refills.
TEST_F(ResumeTest, RefusedResumesAreRateLimitedByAddress) {
    AdvanceClock(http, 60);  // the other tests' refusals are forgotten
    const Match match = NewMatch(http);
    R host(server_->Port());
    const std::string secret = BindAndLoseClient(server_->Port(), match, host);
    const std::string wrong(32, 'w');
    for (int i = 0; i < 3; ++i) {
        R guess(server_->Port());
        guess.SendResume(match.client, wrong, 0);
        EXPECT_EQ(guess.ReadUntilClosed(), 4004);
    }
    R limited(server_->Port());
    limited.SendResume(match.client, secret, 0);
    EXPECT_EQ(limited.ReadUntilClosed(), 4029);
    for (int step = 0; step < 4; ++step) {  // 20 s: one more refusal's worth
        AdvanceClock(http, 5);
        host.Send(R::kPing, 0, "here");
        ExpectFrame(host, R::kPong, 0, "here");
    }
    R rightful(server_->Port());
    EXPECT_NO_THROW(rightful.Resume(match.client, secret));
}

// Its guest bound first and had the seed revealed: the host is told why it gets no dice.
TEST_F(ResumeTest, AHostBindingIntoARevealedGroupIsToldTheMatchIsOver) {
    const Match match = NewMatch(http);
    R client(server_->Port());
    client.Bind(match.client, kResumable);
    client.Send(R::kRevealRequest, 0);
    ASSERT_EQ(client.Read().type, R::kReveal);
    R host(server_->Port());
    host.SendBind(match.host, "", kResumable);
    EXPECT_EQ(host.ReadUntilClosed(), 4005);
}

// ---- a cluster: one Redis, two processes (each an API and a relay), real clocks

class ClusterResumeTest : public ::testing::Test {
protected:
    static std::vector<std::string> Flags(const RedisProcess& redis) {
        return {"--store", redis.Url(),    "--limit-signin", "100000",          "--limit-create",
                "100000",  "--limit-join", "100000",         "--drain-seconds", "10"};
    }
    // Resumes from `fallback`, following MOVEs, until seated (as a device does, going back
    // to the relay the API names when the one it was sent to cannot be reached); answers
    // the port it is on.
    static int ResumeSomewhere(std::unique_ptr<R>& relay, int fallback, const Match& match,
                               bool host, const std::string& secret, std::uint32_t dealsSeen,
                               std::vector<Frame>* before = nullptr) {
        int port = fallback;
        for (int attempt = 0; attempt < 1000; ++attempt) {
            try {
                relay = std::make_unique<R>(port);
            } catch (const std::exception&) {
                port = fallback;
                continue;
            }
            relay->SendResume(host ? match.host : match.client, secret, dealsSeen);
            std::vector<Frame> frames;
            for (;;) {
                Frame frame;
                try {
                    frame = relay->Read();
                } catch (const boost::system::system_error&) {
                    break;  // closed: try again
                }
                if (frame.type == R::kMove) {
                    port = std::stoi(frame.payload.substr(frame.payload.rfind(':') + 1));
                    break;
                }
                if (frame.type == R::kResumed) {
                    if (before != nullptr) {
                        *before = std::move(frames);
                    }
                    return port;
                }
                frames.push_back(std::move(frame));
            }
        }
        ADD_FAILURE() << "never resumed";
        return 0;
    }

    RedisProcess redis;
    ServerProcess a{ServerBinary(), Flags(redis)};
    ServerProcess b{ServerBinary(), Flags(redis)};
    HttpClient httpA{a.Port()};
};

TEST_F(ClusterResumeTest, AResumeOnAnotherLiveProcessIsSentToTheOneServingTheMatch) {
    const Match match = NewMatch(httpA);
    R host(a.Port()), client(a.Port());
    BindPair(match, host, client);
    const std::string secret = client.Secret();
    client.Drop();
    ExpectFrame(host, R::kAbsent, 1, Grace(60000));

    R elsewhere(b.Port());
    elsewhere.SendResume(match.client, secret, 0);
    const Frame move = elsewhere.Read();
    EXPECT_EQ(move.type, R::kMove);
    EXPECT_EQ(move.payload, "127.0.0.1:" + std::to_string(a.Port()));
    // The API names the same to the device that asks where to go, and to nobody else.
    EXPECT_EQ(RelayNamedFor(HttpClient(b.Port()), match), a.Port());
    Match other = match;
    other.clientToken = SignIn(httpA).token;
    EXPECT_EQ(RelayNamedFor(httpA, other), -403);
    R back(a.Port());
    EXPECT_NO_THROW(back.Resume(match.client, secret));
    ExpectFrame(host, R::kConnected, 1);
}

TEST_F(ClusterResumeTest, ADrainMovesEveryDeviceAndTheMatchGoesOnElsewhere) {
    const Match match = NewMatch(httpA);
    R host(a.Port()), client(a.Port());
    BindPair(match, host, client);
    host.Send(R::kDealRequest, 0);
    ASSERT_EQ(client.Read().type, R::kDeal);
    ASSERT_EQ(host.Read().type, R::kDeal);
    const std::string hostSecret = host.Secret(), clientSecret = client.Secret();

    a.Terminate();
    const std::string target = "127.0.0.1:" + std::to_string(b.Port());
    ExpectFrame(host, R::kMove, 0, target);
    // Until its devices answer the close, the process is there and says it drains.
    EXPECT_EQ(HttpClient(a.Port()).Send("GET", "/healthz").status, 503);
    ExpectFrame(client, R::kMove, 0, target);
    for (R* device : {&host, &client}) {
        EXPECT_EQ(device->ReadUntilClosed(), 1001);
    }
    std::unique_ptr<R> movedHost, movedClient;
    EXPECT_EQ(ResumeSomewhere(movedHost, b.Port(), match, true, hostSecret, 1), b.Port());
    EXPECT_EQ(ResumeSomewhere(movedClient, b.Port(), match, false, clientSecret, 1), b.Port());
    ExpectFrame(*movedHost, R::kConnected, 1);
    movedClient->Send(R::kDealRequest, 0);
    const Frame deal = movedHost->Read();
    EXPECT_EQ(DealNumber(deal), 2u);  // the count went on from the store
    ExpectFrame(*movedClient, R::kDeal, 1, deal.payload);
    movedHost->Send(R::kData, 1, "on b");
    ExpectFrame(*movedClient, R::kData, 0, "on b");
    EXPECT_EQ(a.Wait(10), 0);  // its devices gone, the drained process exits
}

TEST_F(ClusterResumeTest, AfterAKillTheDevicesTakeTheirSeatsBackOnAnotherProcess) {
    const Match match = NewMatch(httpA);
    auto host = std::make_unique<R>(a.Port());
    auto client = std::make_unique<R>(a.Port());
    BindPair(match, *host, *client);
    const std::string hostSecret = host->Secret(), clientSecret = client->Secret();
    ::kill(a.Pid(), SIGKILL);
    EXPECT_NE(host->ReadUntilClosed(), 1001);  // no close frame: the process is gone
    // Once A is taken for gone, the API names B.
    while (RelayNamedFor(HttpClient(b.Port()), match) != b.Port()) {
    }
    std::unique_ptr<R> movedHost, movedClient;
    EXPECT_EQ(ResumeSomewhere(movedHost, b.Port(), match, true, hostSecret, 0), b.Port());
    EXPECT_EQ(ResumeSomewhere(movedClient, b.Port(), match, false, clientSecret, 0), b.Port());
    ExpectFrame(*movedHost, R::kConnected, 1);
    movedHost->Send(R::kData, 1, "alive");
    ExpectFrame(*movedClient, R::kData, 0, "alive");
}

TEST_F(ClusterResumeTest, AResumeWhileTheStoreIsAwayIsToldToTryAgain) {
    const Match match = NewMatch(httpA);
    R host(a.Port());
    const std::string secret = BindAndLoseClient(a.Port(), match, host);
    redis.Pause();
    R early(a.Port());
    early.SendResume(match.client, secret, 0);
    EXPECT_EQ(early.ReadUntilClosed(), 1013);
    redis.Resume();
    std::unique_ptr<R> back;
    EXPECT_EQ(ResumeSomewhere(back, a.Port(), match, false, secret, 0), a.Port());
    ExpectFrame(host, R::kConnected, 1);
}

// Both devices ask for deals without a pause while their process drains and they move: the
// deals asked through the two processes are numbered on without a repeat or a gap, and both
// devices see the same ones, in number order.
TEST_F(ClusterResumeTest, DealsAskedThroughTwoProcessesAreNeverRepeatedOrSkipped) {
    const Match match = NewMatch(httpA);
    auto host = std::make_unique<R>(a.Port());
    auto client = std::make_unique<R>(a.Port());
    BindPair(match, *host, *client);
    const std::string secrets[] = {host->Secret(), client->Secret()};
    std::vector<std::uint32_t> seen[2];
    // Each device keeps 4 requests in flight on A.
    for (int i = 0; i < 4; ++i) {
        host->Send(R::kDealRequest, 0);
        client->Send(R::kDealRequest, 0);
    }
    a.Terminate();
    std::unique_ptr<R>* devices[] = {&host, &client};
    for (int d = 0; d < 2; ++d) {
        try {
            for (;;) {
                const Frame frame = (*devices[d])->Read();
                if (frame.type == R::kDeal) {
                    seen[d].push_back(DealNumber(frame));
                }
            }
        } catch (const boost::system::system_error&) {
        }
    }
    for (int d = 0; d < 2; ++d) {
        const auto dealsSeen = static_cast<std::uint32_t>(seen[d].size());
        std::vector<Frame> before;
        ResumeSomewhere(*devices[d], b.Port(), match, d == 0, secrets[d], dealsSeen, &before);
        for (const Frame& frame : before) {
            if (frame.type == R::kDeal) {
                seen[d].push_back(DealNumber(frame));
            }
        }
    }
    for (int i = 0; i < 4; ++i) {
        host->Send(R::kDealRequest, 0);
        client->Send(R::kDealRequest, 0);
    }
    host->Send(R::kRevealRequest, 0);
    for (int d = 0; d < 2; ++d) {
        for (;;) {
            const Frame frame = (*devices[d])->Read();
            if (frame.type == R::kDeal) {
                seen[d].push_back(DealNumber(frame));
            } else if (frame.type == R::kReveal) {
                break;
            }
        }
    }
    std::vector<std::uint32_t> expected;
    for (std::uint32_t n = 1; n <= seen[0].size(); ++n) {
        expected.push_back(n);
    }
    EXPECT_EQ(seen[0], expected);
    EXPECT_EQ(seen[1], seen[0]);
    EXPECT_GE(seen[0].size(), 8u);  // the 8 asked on B at least; A's in flight may have gone
}

}  // namespace
}  // namespace bg::server::testing
