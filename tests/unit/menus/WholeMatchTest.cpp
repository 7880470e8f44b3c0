// A whole match against the computer played through the screen as a person would: taps
// on the menu, on a checker marker and on a destination (or the bear-off arrow) at every
// choice, until the end screen; then back to the menu, and a second match starts.
#include <string>
#include <vector>

#include "MenuFixture.h"
#include "engine/Label.h"
#include "game/BearArrow.h"
#include "game/CheckerHighlight.h"
#include "game/PointHighlight.h"

namespace bg {
namespace {

struct MatchKind {
    const char* name;
    std::vector<int> options;
    bool bothHuman;
    const char* otherPlate;
};

class WholeMatch : public MenuFixture, public testing::WithParamInterface<MatchKind> {};

// The person's move: the first checker marker, then its first destination.
bool TapAMove(platform::HeadlessApp& app, Game& game) {
    if (game.BoardScene().markers.State().checkerHighlights.empty()) {
        return false;
    }
    CheckerHighlight& checker = *game.BoardScene().markers.State().checkerHighlights.front();
    // A checker on the bar comes pre-selected and is not tappable.
    if (!checker.selected && !app.TapObject(checker.Object())) {
        return false;
    }
    if (!game.BoardScene().markers.State().pointHighlights.empty()) {
        return app.TapObject(game.BoardScene().markers.State().pointHighlights.front()->Object());
    }
    return game.BoardScene().markers.bearArrow->Object().IsShown() &&
           app.TapObject(game.BoardScene().markers.bearArrow->Object());
}

TEST_P(WholeMatch, IsPlayedThroughTapsToTheEndAndReturnsToTheMenu) {
    const MatchKind& kind = GetParam();
    Open();
    for (int option : kind.options) {
        Option(option);
    }
    Press(game->Menus().playButton);
    int personMoves = 0;
    constexpr int kMaxFrames = 60 * 60 * 60;  // an hour of play at most
    for (int frame = 0; frame < kMaxFrames && !game->Controller().IsGameFinished(); ++frame) {
        const bool personToMove = kind.bothHuman || game->Match().boardRep.player1Turn;
        const bool choosing = Shown(game->Hud().viewButton) && personToMove &&
                              !game->BoardScene().markers.State().checkerHighlights.empty() &&
                              !game->BoardScene().Flight().moveChecker &&
                              !game->BoardScene().Flight().offBar;
        if (choosing) {
            ASSERT_TRUE(TapAMove(*app, *game)) << "a marker could not be tapped";
            ++personMoves;
        } else {
            app->Step();
        }
    }
    ASSERT_TRUE(game->Controller().IsGameFinished()) << "the match did not end";
    EXPECT_GT(personMoves, 10);
    EXPECT_TRUE(Shown(game->Hud().endScreen));
    EXPECT_TRUE(Shown(game->Hud().backButton));
    const std::string winner = game->Hud().endText->text;
    EXPECT_TRUE(winner == "Player 1 wins" || winner == std::string(kind.otherPlate) + " wins")
        << winner;

    Press(game->Hud().backButton);
    app->StepSeconds(3.5f);
    EXPECT_FALSE(game->IsPlaying());
    EXPECT_TRUE(Shown(game->Menus().optionButtons[0]));
    EXPECT_FALSE(Shown(game->Hud().trophy));

    // The next match starts from the starting position.
    for (int option : kind.options) {
        Option(option);
    }
    Press(game->Menus().playButton);
    app->StepSeconds(2.7f);
    EXPECT_EQ(game->Match().boardRep.bearCount, (std::array<int, 2>{0, 0}));
    EXPECT_TRUE(game->BoardScene().cupAndDice.Staging().cupOn);
}

INSTANTIATE_TEST_SUITE_P(
    Menus, WholeMatch,
    testing::Values(MatchKind{"AgainstTheComputer", {0}, false, "Computer"},
                    // Seen from above (view 1): the taps go through the other camera.
                    MatchKind{"TwoPlayersHere", {1, 3}, true, "Player 2"}),
    [](const testing::TestParamInfo<MatchKind>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace bg
