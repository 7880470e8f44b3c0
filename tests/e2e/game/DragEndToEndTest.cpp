// Drag to move in the real window, through the automation interface: a table of drags on the
// first turn against the computer, each as a finger does it (pressed, moved over eight
// frames, released): to a point that is not marked, off the board, from a checker that may
// not move (each changes nothing and keeps the checker selected or none), and last to a
// marked destination, which plays the move.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "AutomatedGame.h"
#include "XvfbServer.h"

namespace bg::e2e {
namespace {

TEST(DragInAWindow, ATableOfDragsPlaysOnlyTheDropOnAMarkedDestination) {
    const int width = 844;
    const int height = 390;
    XvfbServer display(width, height);
    AutomatedGame game({.display = display.Display(),
                        .width = width,
                        .height = height,
                        .noAds = true,
                        .workDir = TestWorkDir("drag-table")});
    game.Ok("until menu 10");
    game.Ok("press OptionButton0");
    game.Ok("press PlayButton");
    game.Ok("until myturn 120");

    nlohmann::json state = game.State();
    const nlohmann::json points = state["board"]["points"];
    const nlohmann::json move = state["validMoves"][0];
    ASSERT_EQ(move["moveType"], 0) << "the first turn moves from a point";
    const int from = move["checkerIndex"];
    const int to = move["moveToPosition"];
    std::set<int> destinations;
    std::set<int> movable;
    for (const auto& m : state["validMoves"]) {
        movable.insert(m["checkerIndex"].get<int>());
        if (m["checkerIndex"] == from) {
            destinations.insert(m["moveToPosition"].get<int>());
        }
    }
    int unmarked = -1;  // a point this checker may not go to
    int stuck = -1;     // a point of white checkers none of which may move
    for (int p = 0; p < 24; ++p) {
        if (unmarked < 0 && p != from && !destinations.contains(p)) {
            unmarked = p;
        }
        if (stuck < 0 && points[p].get<int>() > 0 && !movable.contains(p)) {
            stuck = p;
        }
    }
    ASSERT_GE(unmarked, 0);

    struct Drag {
        const char* what;
        std::string command;
    };
    std::vector<Drag> unchanged = {
        {"to a point that is not marked",
         "drag checker " + std::to_string(from) + " to point " + std::to_string(unmarked)},
        {"off the board", "drag checker " + std::to_string(from) + " to 4 4"},
    };
    if (stuck >= 0) {
        unchanged.push_back(
            {"from a checker that may not move",
             "drag point " + std::to_string(stuck) + " to point " + std::to_string(unmarked)});
    }
    for (const Drag& drag : unchanged) {
        SCOPED_TRACE(drag.what);
        game.Ok(drag.command);
        game.Ok("wait 0.5");
        const nlohmann::json after = game.State();
        EXPECT_EQ(after["board"]["points"], points) << "nothing was played";
        EXPECT_TRUE(after["myTurn"].get<bool>());
    }
    // The checker dragged first stays selected: its destinations are shown.
    EXPECT_FALSE(game.State()["markers"]["destinations"].empty());

    game.Ok("drag checker " + std::to_string(from) + " to destination " + std::to_string(to));
    game.Ok("until myturn,waiting 30");
    const nlohmann::json played = game.State();
    EXPECT_EQ(played["board"]["points"][from].get<int>(), points[from].get<int>() - 1);
    EXPECT_EQ(played["board"]["points"][to].get<int>(), std::max(points[to].get<int>(), 0) + 1);
    EXPECT_EQ(game.Exit(), 0);
}

}  // namespace
}  // namespace bg::e2e
