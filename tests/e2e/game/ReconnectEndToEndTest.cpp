// Online matches through lost connections, between two real games and the real server: the
// guest's relay socket cut from outside twenty times in one match (a proxy in front of the
// relay closes it at both ends) leaves both boards in step to the end, every deal verified
// against the revealed seed; a guest that does not come back is awaited on the host's screen,
// with its name and the seconds left, until the relay gives its seat up, and then the host's
// match ends as when the other player leaves.
#include <gtest/gtest.h>

#include "AutomatedGame.h"
#include "CutProxy.h"
#include "LocalServer.h"
#include "OnlineMatch.h"

namespace bg::e2e {
namespace {

constexpr int kCuts = 20;
constexpr double kSliceSeconds = 0.1;
constexpr int kMaxSlices = 40000;

TEST(LostConnections, TwentyCutsOfOneSidesSocketLeaveTheMatchInStepToItsVerifiedEnd) {
    CutProxy proxy;
    LocalServer server(ServerOptions{.relayPublicPort = proxy.Port()});
    proxy.ForwardTo(server.Port());
    auto host = OnlineGame("cuts-host", server.Address());
    auto guest = OnlineGame("cuts-guest", server.Address());
    StartPrivateGame(*host, *guest);

    std::vector<std::string> disagreements;
    int cuts = 0;
    bool ended = false;
    while (!ended && cuts < kCuts) {
        // One turn, then the guest's relay connection goes.
        const MatchRecord turn =
            PlayToTheEnd(*host, *guest, ChooseTap, kSliceSeconds, kMaxSlices, 2);
        disagreements.insert(disagreements.end(), turn.disagreements.begin(),
                             turn.disagreements.end());
        ended = turn.ended;
        if (!ended) {
            ASSERT_GE(proxy.CutConnectionsOf(guest->Pid()), 1) << "cut " << cuts + 1;
            ++cuts;
        }
    }
    EXPECT_EQ(cuts, kCuts) << "the match ended first";
    const MatchRecord rest = PlayToTheEnd(*host, *guest, ChooseTap, kSliceSeconds, kMaxSlices);
    disagreements.insert(disagreements.end(), rest.disagreements.begin(), rest.disagreements.end());
    EXPECT_EQ(disagreements, std::vector<std::string>{});
    ASSERT_TRUE(rest.ended || ended) << "the match does not end: " << host->State().dump();
    const nlohmann::json hostEnd = host->State();
    const nlohmann::json guestEnd = guest->State();
    EXPECT_EQ(Position(hostEnd), Position(guestEnd));
    EXPECT_EQ(hostEnd["endText"], guestEnd["endText"]);
    EXPECT_TRUE(hostEnd["trophy"].get<bool>() && guestEnd["trophy"].get<bool>());
    for (AutomatedGame* game : {host.get(), guest.get()}) {
        game->Ok("until verified 30");  // every deal of the match, against the seed
    }
}

TEST(LostConnections, AGuestThatDoesNotComeBackIsAwaitedThenTheMatchEndsAsWhenItLeaves) {
    LocalServer server(ServerOptions{.testClock = true});
    auto host = OnlineGame("away-host", server.Address());
    auto guest = OnlineGame("away-guest", server.Address());
    StartPrivateGame(*host, *guest);
    PlayToTheEnd(*host, *guest, ChooseTap, kSliceSeconds, kMaxSlices, 3);
    guest->Kill();

    AwaitOnline(*host, "playing");
    nlohmann::json state;
    for (int slice = 0; slice < 2000; ++slice) {
        state = host->Ok("state")["state"];
        if (!state["away"].get<std::string>().empty()) {
            break;
        }
        host->Ok("wait 0.05");
    }
    const std::string away = state["away"];
    EXPECT_EQ(away.substr(0, away.find('\n')), "Waiting for Guido to come back");
    EXPECT_NE(away.find(" s"), std::string::npos) << away;
    EXPECT_EQ(state["screen"], "match");
    EXPECT_EQ(state["gameFinished"], false);

    server.AdvanceClock(61);  // the grace runs out on the relay's clock
    AwaitOnline(*host, "ended");
    state = host->State();
    EXPECT_EQ(state["endText"], "Guido left the game");
    EXPECT_EQ(state["away"], "");
}

}  // namespace
}  // namespace bg::e2e
