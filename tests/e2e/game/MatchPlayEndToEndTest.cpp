// Match play online, between two headless games and the real server: a private match to 5
// points with the cube, the host's length played on both devices whatever the guest chose,
// doubles offered, taken and passed on either side, and at every change of mover both
// devices agree on the board, the score, the game and the cube; both end on the same score.
#include <gtest/gtest.h>

#include "AutomatedGame.h"
#include "LocalServer.h"
#include "OnlineMatch.h"

namespace bg::e2e {
namespace {

constexpr double kSliceSeconds = 0.1;
constexpr int kMaxSlices = 60000;
constexpr int kLength = 5;

std::unique_ptr<AutomatedGame> OnlineGame(const std::string& name, const std::string& server) {
    auto game = std::make_unique<AutomatedGame>(
        GameOptions{.display = "", .server = server, .workDir = TestWorkDir(name)});
    game->Ok("until shown ConsentNoAdsButton 5");
    game->Ok("press ConsentNoAdsButton");
    return game;
}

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

}  // namespace
}  // namespace bg::e2e
