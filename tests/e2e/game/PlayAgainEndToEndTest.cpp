// Playing again online, between two headless games and the real server: when both players
// press "Play again" on the end screen within the time allowed, a new match starts between
// them on a new relay allocation (so with its own seed and dice commitment), plays to its end
// with both devices agreeing, and its dice are verified again; a player who presses alone
// returns to the menu once the time is over, and the other, pressing later, goes there too.
#include <gtest/gtest.h>

#include <chrono>

#include "AutomatedGame.h"
#include "LocalServer.h"
#include "OnlineMatch.h"

namespace bg::e2e {
namespace {

// How many relay allocations the server has made so far (its request log).
int AllocationsMade(LocalServer& server) {
    int made = 0;
    while (const auto line = server.NextLogLine(std::chrono::milliseconds(200))) {
        const bool created =
            line->find("\"route\":\"/v1/relay/allocations\"") != std::string::npos &&
            line->find("\"status\":201") != std::string::npos;
        made += created ? 1 : 0;
    }
    return made;
}

std::string PlayAgainCaption(const nlohmann::json& state) {
    return state["match"]["playAgain"];
}

TEST(PlayAgainOnline, BothPressingStartsANewMatchWithItsOwnDiceThatPlaysToItsVerifiedEnd) {
    LocalServer server(ServerOptions{.logRequests = true});
    auto host = OnlineGame("again-host", server.Address());
    auto guest = OnlineGame("again-guest", server.Address());
    StartPrivateGame(*host, *guest);
    PlayToTheVerifiedEnd(*host, *guest);
    EXPECT_EQ(AllocationsMade(server), 1);

    // The guest presses first and waits for the host, who presses a moment later.
    guest->Ok("press PlayAgainButton");
    EXPECT_EQ(guest->State()["screen"], "match-over");
    EXPECT_EQ(PlayAgainCaption(guest->State()), "Waiting for Hosta");
    guest->Ok("wait 1");
    host->Ok("press PlayAgainButton");

    // Both go on to the new match's opening, the same two players on the same sides; the
    // headless games move only while a command runs, so both run side by side.
    const auto inNewMatch = [](const nlohmann::json& state) {
        return state["screen"] == "match" && !state["gameFinished"].get<bool>();
    };
    for (int slice = 0; slice < 20000 && !(inNewMatch(host->State()) && inNewMatch(guest->State()));
         ++slice) {
        host->Send("wait 0.05");
        guest->Send("wait 0.05");
        host->Receive("wait 0.05");
        guest->Receive("wait 0.05");
    }
    const nlohmann::json hostState = host->State();
    ASSERT_FALSE(hostState["gameFinished"].get<bool>()) << hostState.dump();
    EXPECT_TRUE(hostState["isServer"].get<bool>());
    EXPECT_FALSE(guest->State()["isServer"].get<bool>());
    EXPECT_EQ(hostState["names"], nlohmann::json({"Hosta", "Guido"}));
    EXPECT_EQ(guest->State()["names"], nlohmann::json({"Hosta", "Guido"}));
    EXPECT_EQ(AllocationsMade(server), 1) << "the new match has an allocation of its own";

    PlayToTheVerifiedEnd(*host, *guest);
    EXPECT_EQ(PlayAgainCaption(host->State()), "Play again");
}

TEST(PlayAgainOnline, APlayerWhoPressesAloneReturnsToTheMenuWhenTheTimeIsOver) {
    LocalServer server;
    auto host = OnlineGame("again-alone-host", server.Address());
    auto guest = OnlineGame("again-alone-guest", server.Address());
    StartPrivateGame(*host, *guest);
    PlayToTheVerifiedEnd(*host, *guest);

    host->Ok("press PlayAgainButton");
    host->Ok("wait 25");
    EXPECT_EQ(host->State()["screen"], "match-over") << "the time is not over yet";
    host->Ok("until menu 30");
    // The host has left: the guest's press, later, takes it to the menu at once.
    guest->Ok("wait 2");
    guest->Ok("press PlayAgainButton");
    guest->Ok("until menu 30");
    EXPECT_EQ(guest->State()["playing"], false);
}

}  // namespace
}  // namespace bg::e2e
