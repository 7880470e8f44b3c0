// The turn feedback, display only: used dice dimmed and the mark of a double through all
// four of its moves, the notice of a throw without a legal move, and the plates beside the
// trays with each side's pips, framed for the side to move.
#include <string>

#include "MatchFixture.h"
#include "TestPositions.h"
#include "engine/Image.h"
#include "engine/Label.h"
#include "engine/MeshRenderer.h"
#include "engine/Scene.h"
#include "game/LanguageHelper.h"

namespace bg::testing {
namespace {

class FeedbackTest : public MatchFixture {
protected:
    bool Dimmed(int die) const {
        return game->BoardScene()
                   .cupAndDice.dice[die]
                   ->GetComponent<engine::MeshRenderer>()
                   ->materials[0]
                   .color.a < 1.0f;
    }
    std::string Dimming() const {
        return std::string(Dimmed(0) ? "dim" : "lit") + "/" + (Dimmed(1) ? "dim" : "lit");
    }
    // Plays a listed move that uses one die, and lets a frame show it.
    void PlayOneDie() {
        const std::size_t left = game->Match().diceLeft.size();
        for (const Move& move : game->Match().validMoves) {
            if (move.diceValuesLeft.size() + 1 == left) {
                ASSERT_GE(PlayMove(move), 0);
                Step();
                return;
            }
        }
        FAIL() << "no move of one die";
    }
    static std::string LabelOf(const engine::SceneObject* node, int child) {
        return node->Child(child)->GetComponent<engine::Label>()->text;
    }
};

TEST_F(FeedbackTest, UsedDiceDimAndADoubleIsMarkedWhileItsFirstTwoMovesAreLeft) {
    StartQuietMatch(Game::GameType::TwoPlayer);
    for (engine::SceneObject* die : game->BoardScene().cupAndDice.dice) {
        die->SetActive(true);
    }
    GiveDice(6, 3);
    Step();
    EXPECT_EQ(Dimming(), "lit/lit");
    EXPECT_FALSE(game->Hud().feedback.doublesMark->ActiveSelf());
    ASSERT_GE(PlayMove(FindMove(12, 6)), 0);
    Step();
    EXPECT_EQ(Dimming(), "dim/lit") << "the 6 is played";
    PlayOneDie();
    EXPECT_EQ(Dimming(), "dim/dim") << "the turn is over";

    StopMatchSequencesAndHideCup();
    GameTestAccess::Match(*game).boardRep.player1Turn = true;
    GiveDice(2, 2);
    Step();
    // Two rounds of the two dice: the first with the mark, the second without.
    const char* expected[] = {"dim/lit", "lit/lit", "dim/lit", "dim/dim"};
    const bool marked[] = {true, false, false, false};
    EXPECT_EQ(Dimming(), "lit/lit");
    EXPECT_TRUE(game->Hud().feedback.doublesMark->IsShown());
    // Under the dice, on screen.
    const engine::ScreenRect mark = app.ScreenRectOf(*game->Hud().feedback.doublesMark);
    const engine::Vec3 die =
        app.ScreenPointOf(game->BoardScene().cupAndDice.dice[0]->transform.Position());
    EXPECT_GT(mark.y, die.y);
    EXPECT_LT(mark.y + mark.height, app.GetScene().Canvas().ScreenSize().y);
    for (int move = 0; move < 4; ++move) {
        SCOPED_TRACE(move);
        PlayOneDie();
        EXPECT_EQ(Dimming(), expected[move]);
        EXPECT_EQ(game->Hud().feedback.doublesMark->IsShown(), marked[move]);
    }
    EXPECT_EQ(game->Match().diceValues, (std::array<int, 2>{2, 2})) << "display only";
}

// A double that bears off the last two checkers wins with two of its values unplayed:
// the mark goes with the match.
TEST_F(FeedbackTest, TheDoublesMarkLeavesWithTheLastCheckerBorneOff) {
    StartQuietMatch(Game::GameType::TwoPlayer);
    for (engine::SceneObject* die : game->BoardScene().cupAndDice.dice) {
        die->SetActive(true);
    }
    Arrange(Position({{0, 1}, {1, 1}, {20, -3}}, true));
    GiveDice(6, 6);
    Step();
    EXPECT_TRUE(game->Hud().feedback.doublesMark->IsShown());
    PlayOneDie();
    PlayOneDie();
    StepUntil([this] { return game->Match().Over(); }, 300);
    ASSERT_TRUE(game->Match().Over());
    Step();
    EXPECT_FALSE(game->Hud().feedback.doublesMark->IsShown());
}

TEST_F(FeedbackTest, AThrowWithoutALegalMoveIsNoticedUntilTheNextThrow) {
    StartQuietMatch(Game::GameType::TwoPlayer);
    for (engine::SceneObject* die : game->BoardScene().cupAndDice.dice) {
        die->SetActive(true);
    }
    Arrange(ClosedBoard());
    GiveDice(3, 4);
    Step();
    EXPECT_TRUE(game->Hud().feedback.noMoveNotice->IsShown());
    EXPECT_EQ(LabelOf(game->Hud().feedback.noMoveNotice, 0), texts.GetTextValue("no legal move"));
    EXPECT_EQ(Dimming(), "dim/dim") << "both values are forfeited";
    // About 2 s, gone before the next throw, which comes as ever 2.25 s after the empty list.
    const int hidden =
        1 + StepUntil([this] { return !game->Hud().feedback.noMoveNotice->IsShown(); }, 300);
    EXPECT_NEAR(hidden, 2 * kFramesPerSecond, 1);
    const int flipped =
        hidden + StepUntil([this] { return !game->Match().boardRep.player1Turn; }, 300);
    EXPECT_EQ(flipped, 9 * kFramesPerSecond / 4);
}

TEST_F(FeedbackTest, PlatesBesideTheTraysShowThePipsAndLightTheSideToMove) {
    StartMatch(Game::GameType::TwoPlayer, 5);
    Step();
    const auto& plates = game->Hud().feedback.pipPlates;
    for (int side = 0; side < 2; ++side) {
        ASSERT_TRUE(plates[side]->IsShown());
        EXPECT_EQ(LabelOf(plates[side]->Child(0), 0), "167");
        EXPECT_EQ(LabelOf(plates[side]->Child(0), 1), "Pips");
        EXPECT_FALSE(plates[side]->GetComponent<engine::Image>()->raycastTarget)
            << "the arrow and markers under a plate stay tappable";
        EXPECT_FALSE(plates[side]->Child(0)->GetComponent<engine::Image>()->raycastTarget);
    }
    const auto lit = [&](int side) {
        return plates[side]->GetComponent<engine::Image>()->color ==
               game->Hud().feedback.pipPlateColors[1];
    };
    EXPECT_TRUE(lit(0));
    EXPECT_FALSE(lit(1));

    StopMatchSequencesAndHideCup();
    GiveDice(6, 5);
    ASSERT_GE(PlayMove(FindMove(23, 12)), 0);  // 6 and 5 on one checker
    Step();
    EXPECT_EQ(LabelOf(plates[0]->Child(0), 0), "156");
    ASSERT_GE(StepUntil([this] { return !game->Match().boardRep.player1Turn; }, 300), 0);
    Step();
    EXPECT_FALSE(lit(0));
    EXPECT_TRUE(lit(1));

    // The plate of the near side stands lower on screen than the far side's.
    const engine::ScreenRect near = app.ScreenRectOf(*plates[0]);
    const engine::ScreenRect far = app.ScreenRectOf(*plates[1]);
    EXPECT_GT(near.y, far.y + far.height);

    game->Controller().BackButtonPressed();
    EXPECT_FALSE(plates[0]->IsShown());
    EXPECT_FALSE(plates[1]->IsShown());
}

}  // namespace
}  // namespace bg::testing
