// The strong computer in the match: its moves are the strong player's, played with the
// normal computer's pauses and flights; the hint makes the strong player's move for a
// person here glow (its checker selected, its destination in the selected look) and is
// offered only while such a person is to move, never online.
#include <cstdio>
#include <memory>

#include "MatchFixture.h"
#include "TestPositions.h"
#include "engine/Label.h"
#include "engine/MeshRenderer.h"
#include "game/BearArrow.h"
#include "game/CheckerHighlight.h"
#include "game/PointHighlight.h"
#include "rules/strong/StrongPlayer.h"

namespace bg::testing {
namespace {

// The strong player thinks in slices of at most 4 ms a frame, so the frames a hint takes
// follow the machine's speed (many more under the sanitizers); the cap only ends a failure.
constexpr int kHintFrames = 10 * 60 * 60;  // ten minutes of frames

constexpr int kPauseFrames = 60;  // the computer's pause of 1 s

class StrongTest : public MatchFixture {
protected:
    // What a strong player of its own chooses now, from the shipped weights.
    std::size_t StrongChoice() const {
        StrongPlayer player(Evaluator::Load(BG_STRONG_WEIGHTS, BG_BEAROFF_DATABASE));
        return player.SelectMoveIndex(game->Match().boardRep, game->Match().diceLeft,
                                      game->Match().validMoves);
    }
    bool HintShown() const { return game->Hud().hintButton->IsShown(); }
};

struct HintCase {
    const char* name;
    Board board;
    std::array<int, 2> dice;
    MoveType hinted;  // the kind of move the strong player suggests there
};

class HintTest : public StrongTest, public ::testing::WithParamInterface<HintCase> {};

TEST_P(HintTest, GlowsTheStrongPlayersCheckerAndDestinationAndTheGlowPlaysIt) {
    StartQuietMatch(Game::GameType::TwoPlayer);
    Arrange(GetParam().board);
    GiveDice(GetParam().dice[0], GetParam().dice[1]);
    Step();  // the game buttons come
    ASSERT_TRUE(HintShown());
    const std::size_t expected = StrongChoice();

    ASSERT_TRUE(app.PressButton(*game->Hud().hintButton));
    ASSERT_GE(StepUntil([this] { return game->BoardScene().markers.State().hintedMove >= 0; },
                        kHintFrames),
              0);
    ASSERT_EQ(game->BoardScene().markers.State().hintedMove, static_cast<int>(expected));
    const Move& hinted = game->Match().validMoves[expected];
    ASSERT_EQ(hinted.moveType, GetParam().hinted);

    // The checker: selected, the only marker shown.
    const std::vector<engine::SceneObject*> shown = ShownCheckerMarkers();
    ASSERT_EQ(shown.size(), 1u);
    const CheckerHighlight& marker = *shown.front()->GetComponent<CheckerHighlight>();
    EXPECT_TRUE(marker.selected);
    EXPECT_EQ(marker.pointIndex, hinted.moveType == MoveType::OffBar ? -1 : hinted.checkerIndex);

    // The destination: in the selected look, or the arrow carrying that move.
    const engine::SceneObject* destination = nullptr;
    if (hinted.moveType == MoveType::Bear) {
        EXPECT_TRUE(ArrowShown());
        EXPECT_EQ(game->BoardScene().markers.bearArrow->move, &hinted);
        destination = &game->BoardScene().markers.bearArrow->Object();
    }
    for (const PointHighlight* point : game->BoardScene().markers.State().pointHighlights) {
        const std::string& look =
            point->Object().GetComponent<engine::MeshRenderer>()->materials.at(0).name;
        const bool glows = point->move->moveToPosition == hinted.moveToPosition;
        EXPECT_EQ(look, glows ? "point marker hinted" : "point marker")
            << "destination " << point->move->moveToPosition;
        if (glows) {
            destination = &point->Object();
        }
    }
    ASSERT_NE(destination, nullptr);

    const Move played = hinted;
    TapNow(*destination);
    EXPECT_EQ(game->Match().currentMove, played);
    EXPECT_EQ(game->BoardScene().markers.State().hintedMove, -1);
    EXPECT_FALSE(HintShown());  // a checker travels
}

INSTANTIATE_TEST_SUITE_P(
    Moves, HintTest,
    ::testing::Values(
        HintCase{"FromTheStart", Board(), {6, 5}, MoveType::Move},
        // A checker on the bar must enter; its marker is chosen already.
        HintCase{"EnteringFromTheBar",
                 Position({{5, 3}, {12, 4}, {20, -2}, {3, -2}}, true, {1, 0}),
                 {4, 2},
                 MoveType::OffBar},
        // The last two checkers come off: the arrow carries the hinted move.
        HintCase{"BearingOff", Position({{0, 1}, {1, 1}, {20, -2}}, true), {6, 5}, MoveType::Bear}),
    [](const ::testing::TestParamInfo<HintCase>& info) { return std::string(info.param.name); });

TEST_F(StrongTest, AnotherSelectedCheckerGivesWayToTheHintedOne) {
    StartQuietMatch(Game::GameType::TwoPlayer);
    GiveDice(6, 5);
    const std::size_t expected = StrongChoice();
    const int hintedChecker = game->Match().validMoves[expected].checkerIndex;
    for (CheckerHighlight* marker : game->BoardScene().markers.State().checkerHighlights) {
        if (marker->pointIndex != hintedChecker) {
            TapNow(marker->Object());
            break;
        }
    }
    ASSERT_NE(game->BoardScene().markers.State().selectedCheckerIndex, -1);
    game->Buttons().HintButtonPressed();
    ASSERT_GE(StepUntil([this] { return game->BoardScene().markers.State().hintedMove >= 0; },
                        kHintFrames),
              0);
    EXPECT_EQ(game->BoardScene().markers.State().selectedCheckerIndex, hintedChecker);
    EXPECT_EQ(ShownCheckerMarkers().size(), 1u);
    EXPECT_TRUE(RegistryConsistent());
}

// After a hint the person plays on: once the turn is over, the notice says what the hinted
// turn gains over the one played, as the strong level's search rates the two from the
// hinted step; a turn that follows the hint says nothing.
class VerdictTest : public StrongTest, public ::testing::WithParamInterface<bool> {};

TEST_P(VerdictTest, SaysWhatTheTurnPlayedLost) {
    const bool followed = GetParam();
    StartQuietMatch(Game::GameType::TwoPlayer);
    GiveDice(6, 5);
    Step();
    const Board start = game->Match().boardRep;
    const std::vector<int> dice = game->Match().diceLeft;
    const auto hinted = [this] { return game->BoardScene().markers.State().hintedMove; };
    while (game->BoardScene().markers.Shown()) {
        game->Buttons().HintButtonPressed();
        ASSERT_GE(StepUntil([&] { return hinted() >= 0; }, kHintFrames), 0);
        const std::size_t index =
            followed ? static_cast<std::size_t>(hinted()) : game->Match().validMoves.size() - 1;
        game->MoveSelected(game->Match().validMoves[index]);
        ASSERT_GE(StepUntil([this] { return !Travelling(); }, 600), 0);
    }
    Board end = game->Match().boardRep;
    end.player1Turn = start.player1Turn;

    const auto evaluator = Evaluator::Load(BG_STRONG_WEIGHTS, BG_BEAROFF_DATABASE);
    StrongSearch search(StrongSearch::ForStrong());
    search.Start(*evaluator, MoverPosition::FromBoard(start), WholeTurns::Dice::From(dice),
                 start.player1Turn, StrongPlayer::SingleGameValues());
    search.Include(MoverPosition::FromBoard(end));
    while (!search.Step()) {
    }
    const double lost = search.ChosenEquity() - search.IncludedEquity().value();
    const engine::SceneObject* notice = game->Hud().feedback.noMoveNotice;
    // A turn that followed the hint says nothing within the pause; the verdict on another
    // comes once its search, in slices of each frame, is done.
    const int frames = followed ? kPauseFrames : kHintFrames;
    const bool said = StepUntil([notice] { return notice->IsShown(); }, frames) >= 0;
    if (followed) {
        EXPECT_NEAR(lost, 0.0, 1e-12);
        EXPECT_FALSE(said);
        return;
    }
    ASSERT_GE(lost, 0.005) << "the last listed moves should lose something";
    ASSERT_TRUE(said);
    char amount[16];
    std::snprintf(amount, sizeof amount, "%.2f", lost);
    EXPECT_EQ(notice->Child(0)->GetComponent<engine::Label>()->text,
              texts.Format("hint lost", {amount}));
}

INSTANTIATE_TEST_SUITE_P(Turns, VerdictTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "Followed" : "Other");
                         });

TEST_F(StrongTest, TheHintIsOfferedOnlyWhileAPersonHereIsToMove) {
    StartQuietMatch(Game::GameType::OnePlayer);
    GiveDice(6, 5);  // the person's turn
    Step();
    EXPECT_TRUE(HintShown());

    game->MoveSelected(game->Match().validMoves.front());
    Step();
    EXPECT_FALSE(HintShown()) << "a checker travels";
    game->Buttons().HintButtonPressed();
    EXPECT_FALSE(game->Computer().State().hintAsked);
    GameTestAccess::StopMatchSequences(*game);

    Board board;
    board.player1Turn = false;
    Arrange(board);
    GiveDice(6, 5);  // the computer's turn
    Step(kPauseFrames / 2);
    EXPECT_FALSE(HintShown());
    game->Buttons().HintButtonPressed();
    EXPECT_FALSE(game->Computer().State().hintAsked);
}

TEST_F(StrongTest, OnlineThereIsNoHint) {
    StartQuietMatch(Game::GameType::TwoPlayer);
    RecordingMessenger messenger;
    messenger.server = true;
    ConnectTo(messenger);
    GameTestAccess::Match(*game).setup = MatchSetup::Online(true, false, "Host", "Guest");
    GiveDice(6, 5);  // this device's own turn, its markers shown
    Step();
    ASSERT_FALSE(game->BoardScene().markers.State().checkerHighlights.empty());
    EXPECT_TRUE(game->Hud().viewButton->IsShown());
    EXPECT_FALSE(HintShown());
    game->Buttons().HintButtonPressed();
    EXPECT_FALSE(game->Computer().State().hintAsked);
    GameTestAccess::StopMatchSequences(*game);
}

// Each level over the four moves of a double: the pause before each move is the normal
// computer's to the frame, and the strong computer's moves are the strong player's.
class ComputerLevelTest : public StrongTest, public ::testing::WithParamInterface<ComputerLevel> {};

TEST_P(ComputerLevelTest, PlaysItsMovesAfterTheSamePauses) {
    const bool strong = GetParam() == ComputerLevel::Strong;
    game->Views().menus.ComputerLevelPressed(GetParam());
    StartQuietMatch(Game::GameType::OnePlayer);
    ASSERT_EQ(game->Match().setup.players[1].level, GetParam());
    Board board;
    board.player1Turn = false;
    Arrange(board);
    GiveDice(3, 3);

    std::vector<int> waits;
    int movesDone = 0;
    const auto id = game->onMoveFinished.Subscribe([&movesDone] { ++movesDone; });
    for (int move = 0; move < 4; ++move) {
        const std::vector<Move> listed = game->Match().validMoves;
        const Move expected =
            strong ? listed[StrongChoice()]
                   : game->Match().boardRep.AISelectMove(game->Match().boardRep, listed);
        waits.push_back(StepUntil([this] { return Travelling(); }, 300));
        EXPECT_EQ(game->Match().currentMove, expected) << "move " << move;
        ASSERT_GE(StepUntil([&] { return movesDone == move + 1; }, 600), 0);
        EXPECT_TRUE(RegistryConsistent());
    }
    game->onMoveFinished.Unsubscribe(id);
    EXPECT_EQ(waits, (std::vector<int>(4, kPauseFrames)));
}

INSTANTIATE_TEST_SUITE_P(Levels, ComputerLevelTest,
                         ::testing::Values(ComputerLevel::Normal, ComputerLevel::Strong),
                         [](const ::testing::TestParamInfo<ComputerLevel>& info) {
                             return info.param == ComputerLevel::Strong ? "Strong" : "Normal";
                         });

}  // namespace
}  // namespace bg::testing
