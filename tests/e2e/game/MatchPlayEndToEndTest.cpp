// Match play online, between two headless games and the real server: a private match to 5
// points with the cube, the host's length played on both devices whatever the guest chose,
// doubles offered, taken and passed on either side, and at every change of mover both
// devices agree on the board, the score, the game and the cube; both end on the same score,
// also when the guest's relay socket is cut from outside at every double and every answer.
#include <gtest/gtest.h>

#include "AutomatedGame.h"
#include "CutProxy.h"
#include "LocalServer.h"
#include "OnlineMatch.h"

namespace bg::e2e {
namespace {

constexpr double kSliceSeconds = 0.1;
constexpr int kMaxSlices = 60000;
constexpr int kLength = 5;

bool Shows(const nlohmann::json& state, const std::string& button) {
    for (const nlohmann::json& shown : state["buttons"]) {
        if (shown["name"] == button) {
            return true;
        }
    }
    return false;
}

TEST(MatchPlayOnline, AMatchToFivePointsWithTheCubeEndsOnTheSameScoreOnBothDevices) {
    LocalServer server;
    auto host = OnlineGame("match-host", server.Address());
    auto guest = OnlineGame("match-guest", server.Address());
    StartPrivateGame(*host, *guest, kLength, 3);

    // Each side doubles at every fourth turn it may; every other double is taken, the others
    // passed. Games end by a pass and by play, the cube at 1, 2 and 4.
    int chances = 0;
    int offers = 0;
    int takes = 0;
    const CubeChooser cube = [&](const nlohmann::json& state) -> std::string {
        if (Shows(state, "DoubleButton")) {
            if (++chances % 4 != 0) {
                return "RollButton";
            }
            ++offers;
            return "DoubleButton";
        }
        const bool take = offers % 2 == 0;
        takes += take ? 1 : 0;
        return take ? "TakeButton" : "PassButton";
    };
    const MatchRecord record =
        PlayToTheEnd(*host, *guest, ChooseTap, kSliceSeconds, kMaxSlices, 0, cube);
    EXPECT_EQ(record.disagreements, std::vector<std::string>{});
    ASSERT_TRUE(record.ended) << "the match does not end: " << host->State().dump();
    EXPECT_GE(offers, 2);
    EXPECT_GE(takes, 1);

    const nlohmann::json hostEnd = host->State();
    const nlohmann::json guestEnd = guest->State();
    EXPECT_EQ(MatchPosition(hostEnd), MatchPosition(guestEnd));
    const nlohmann::json& match = hostEnd["match"];
    EXPECT_EQ(match["length"], kLength);
    const int winner = match["winner"];
    ASSERT_TRUE(winner == 0 || winner == 1) << match.dump();
    EXPECT_GE(match["score"][winner].get<int>(), kLength);
    EXPECT_LT(match["score"][1 - winner].get<int>(), kLength);
    EXPECT_GE(match["game"].get<int>(), 2);
    EXPECT_EQ(hostEnd["endText"], guestEnd["endText"]);
    EXPECT_EQ(hostEnd["endText"], winner == 0 ? "Hosta wins" : "Guido wins");
    EXPECT_EQ(match["endScore"], guestEnd["match"]["endScore"]);
    EXPECT_EQ(match["endScore"], std::to_string(match["score"][winner].get<int>()) + "-" +
                                     std::to_string(match["score"][1 - winner].get<int>()) +
                                     " to 5");
    for (AutomatedGame* game : {host.get(), guest.get()}) {
        game->Ok("until verified 30");  // every deal of every game, against the seed
    }
}

TEST(MatchPlayOnline, CutsAtEveryDoubleAndAnswerLeaveScoreAndCubeInStepOnBothDevices) {
    CutProxy proxy;
    LocalServer server(ServerOptions{.relayPublicPort = proxy.Port()});
    proxy.ForwardTo(server.Port());
    auto host = OnlineGame("match-cuts-host", server.Address());
    auto guest = OnlineGame("match-cuts-guest", server.Address());
    StartPrivateGame(*host, *guest, 3, 3);

    // Every other chance to double is taken; the first two offers are taken, the rest
    // passed. Just before each press of the cube panel, on either device, the guest's
    // connection goes: the double or the answer travels while the guest comes back.
    int chances = 0;
    int offers = 0;
    int cuts = 0;
    const CubeChooser cube = [&](const nlohmann::json& state) -> std::string {
        std::string press;
        if (Shows(state, "DoubleButton")) {
            press = ++chances % 2 == 0 ? "DoubleButton" : "RollButton";
            offers += press == "DoubleButton" ? 1 : 0;
        } else {
            press = offers <= 2 ? "TakeButton" : "PassButton";
        }
        if (press != "RollButton") {
            cuts += proxy.CutConnectionsOf(guest->Pid()) >= 1 ? 1 : 0;
        }
        return press;
    };
    const MatchRecord record =
        PlayToTheEnd(*host, *guest, ChooseTap, kSliceSeconds, kMaxSlices, 0, cube);
    EXPECT_EQ(record.disagreements, std::vector<std::string>{});
    ASSERT_TRUE(record.ended) << "the match does not end: " << host->State().dump();
    EXPECT_GE(offers, 3);
    EXPECT_GE(cuts, 3);  // a guest still coming back from the last cut has nothing to cut

    const nlohmann::json hostEnd = host->State();
    const nlohmann::json guestEnd = guest->State();
    EXPECT_EQ(MatchPosition(hostEnd), MatchPosition(guestEnd));
    EXPECT_EQ(hostEnd["endText"], guestEnd["endText"]);
    EXPECT_EQ(hostEnd["match"]["endScore"], guestEnd["match"]["endScore"]);
    for (AutomatedGame* game : {host.get(), guest.get()}) {
        game->Ok("until verified 30");
    }
}

}  // namespace
}  // namespace bg::e2e
