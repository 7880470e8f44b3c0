// The computer player: the score of a position, the three rules and their order,
// tie-breaks, and the worked opening example.
#include <gtest/gtest.h>

#include <string>

#include "BoardTestAccess.h"
#include "ReferenceComputerPlayer.h"
#include "TestBoards.h"

namespace bg {
namespace {

// Finds the first equal move, so a duplicate is reported at its earliest index; a move not in the
// list gives moves.size().
std::size_t IndexOf(const std::vector<Move>& moves, const Move& move) {
    return static_cast<std::size_t>(std::find(moves.begin(), moves.end(), move) - moves.begin());
}

// The first move with the best evaluation, ignoring the hit and race rules.
std::size_t BestEvaluated(const Board& board, const std::vector<Move>& moves) {
    std::size_t best = 0;
    for (std::size_t i = 1; i < moves.size(); ++i) {
        // The strict comparison keeps the earlier of two equal scores, the same tie-break the
        // reference player uses.
        if (BoardTestAccess::GetBoardScoreAfterMove(board, moves[i]) >
            BoardTestAccess::GetBoardScoreAfterMove(board, moves[best])) {
            best = i;
        }
    }
    return best;
}

// Runs the player under test and the reference on the same list, so each test that calls it also
// compares the two. The list must not be empty, because the reference can score its first element
// without checking.
std::size_t Choice(const Board& board, const std::vector<Move>& moves) {
    const std::size_t chosen = IndexOf(moves, board.AISelectMove(board, moves));
    EXPECT_EQ(chosen, ReferenceComputerPlayer::AISelectIndex(board, moves));
    return chosen;
}

Board StartWithPlayerTwoToMove() {
    Board board;
    board.player1Turn = false;
    return board;
}

struct ScoreCase {
    std::string name;
    Board board;
    int expected;
};

class StaticScore : public testing::TestWithParam<ScoreCase> {};

TEST_P(StaticScore, CountsEachFeatureFromPlayerTwosSide) {
    const ScoreCase& c = GetParam();
    EXPECT_EQ(BoardTestAccess::GetBoardScore(c.board, {}), c.expected);
    EXPECT_EQ(ReferenceComputerPlayer::GetBoardScore(c.board, {}), c.expected);
}

// The start adds up as 2 x -18 for point 0, 5 x -7 for point 11 and 3 x -2 for point 16, which is
// -77, plus 8 for the home point 18: -69. An exposed home blot on 20 with two white checkers on
// the bar loses 2 + 20 + 5 x 2 = 32.
INSTANTIATE_TEST_SUITE_P(
    Positions, StaticScore,
    testing::Values(
        ScoreCase{"Start", StartWithPlayerTwoToMove(), -69},
        // Blot on 10 with a white checker beyond it: -8 distance, -2 - 10 exposure; +8 home.
        ScoreCase{"ExposedBlot", MakeBoard({{10, -1}, {18, -14}, {15, 1}, {0, 14}}, false), -12},
        ScoreCase{"BlotBehindEveryEnemy", MakeBoard({{10, -1}, {18, -14}, {0, 15}}, false), 0},
        // Home blot with two white checkers on the bar: -5 x 2; no +8 (all home).
        ScoreCase{"HomeBlotWhileWhiteOnBar",
                  MakeBoard({{20, -1}, {18, -14}, {0, 13}}, false, {2, 0}), -10},
        ScoreCase{"ExposedHomeBlotWhileWhiteOnBar",
                  MakeBoard({{20, -1}, {18, -14}, {22, 1}, {0, 12}}, false, {2, 0}), -32},
        // Rearmost on 17: -1 distance and three home points at +8.
        ScoreCase{"HomePointsWhileOutside",
                  MakeBoard({{17, -1}, {18, -2}, {19, -2}, {20, -10}, {0, 15}}, false), 23},
        ScoreCase{"AllHomeEarnsNoPointBonus",
                  MakeBoard({{18, -3}, {19, -3}, {20, -3}, {21, -3}, {22, -3}, {0, 15}}, false), 0},
        ScoreCase{"TwelveBorneOff", MakeBoard({{23, -3}, {0, 15}}, false), 180},
        ScoreCase{"ThirteenBorneOff", MakeBoard({{23, -2}, {0, 15}}, false), 195},
        ScoreCase{"OwnBarCheckersCountNothing", MakeBoard({{18, -14}, {0, 15}}, false, {0, 1}), 0}),
    [](const testing::TestParamInfo<ScoreCase>& info) { return info.param.name; });

TEST(ComputerPlayer, FourSixFromTheStartEvaluatesEveryMoveAndPlaysEighteenToTwentyTwo) {
    Board board = StartWithPlayerTwoToMove();
    const std::vector<Move> moves = board.GetValidMoves({4, 6});
    // Each score is taken after the remaining die has been played too. 18 to 22 followed by 16 to
    // 22 leaves -36 for point 0, -35 for 11, -4 for 16 and 8 each for 18 and 22, which is -59.
    const std::vector<std::pair<Move, int>> expected = {
        {Plain(0, 4, {6}), -73},   {Plain(11, 15, {6}), -85}, {Plain(16, 20, {6}), -93},
        {Plain(18, 22, {6}), -59}, {Plain(0, 6, {4}), -73},   {Plain(11, 17, {4}), -85},
        {Plain(16, 22, {4}), -59}, {Plain(0, 10, {}), -73},   {Plain(11, 21, {}), -85},
        {Plain(0, 10, {}), -73},   {Plain(11, 21, {}), -85},
    };
    ASSERT_EQ(moves.size(), expected.size());
    for (std::size_t i = 0; i < moves.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(moves[i], expected[i].first);
        EXPECT_EQ(BoardTestAccess::GetBoardScoreAfterMove(board, moves[i]), expected[i].second);
        EXPECT_EQ(ReferenceComputerPlayer::GetBoardScoreAfterMove(board, moves[i]),
                  expected[i].second);
    }

    // Indexes 3 and 6 both score -59, because they reach the same final position in opposite
    // order; the earlier one is taken.
    EXPECT_EQ(Choice(board, moves), 3u);
    board.ApplyMove(moves[3]);
    // The choice is made one move at a time: the board is updated, the 6 gets a new list, and the
    // second move is chosen afresh.
    const std::vector<Move> rest = board.GetValidMoves({6});
    EXPECT_EQ(rest[Choice(board, rest)], Plain(16, 22, {}));
}

TEST(ComputerPlayer, EarlyHitIsTakenFirstInListOrderWithoutEvaluation) {
    // From a self-play game: 0 -> 2 -> 6 hits the blot on 6, though 18 -> 20 scores best.
    const Board board = MakeBoard(
        {{0, -2}, {5, 5}, {6, 1}, {7, 4}, {11, -3}, {12, 3}, {16, -5}, {17, 2}, {18, -5}}, false);
    const std::vector<Move> moves = board.GetValidMoves({2, 4});
    const std::size_t firstHit = IndexOf(moves, Plain(0, 6, {}, true));
    ASSERT_EQ(firstHit, 8u);
    EXPECT_EQ(moves[BestEvaluated(board, moves)], Plain(18, 20, {4}));
    EXPECT_EQ(Choice(board, moves), firstHit);
}

TEST(ComputerPlayer, OwnBlotFromTwelveOnLeavesHitsToTheEvaluation) {
    // The same position with one of the checkers on 18 standing alone on 21.
    const Board board = MakeBoard(
        {{0, -2}, {5, 5}, {6, 1}, {7, 4}, {11, -3}, {12, 3}, {16, -5}, {17, 2}, {18, -4}, {21, -1}},
        false);
    const std::vector<Move> moves = board.GetValidMoves({2, 4});
    // The blot on 21 switches the hit rule off, and the white checkers beyond 0 rule out a race,
    // leaving the scores to decide.
    const std::size_t chosen = Choice(board, moves);
    EXPECT_EQ(chosen, BestEvaluated(board, moves));
    EXPECT_FALSE(moves[chosen].isHit);
}

TEST(ComputerPlayer, HittingEntryIsTakenByTheHitRule) {
    const Board board = MakeBoard(
        {{11, -5}, {16, -3}, {18, -5}, {2, 1}, {4, 1}, {5, 5}, {12, 6}, {23, 2}}, false, {0, 2});
    const std::vector<Move> moves = board.GetValidMoves({3, 5});
    ASSERT_EQ(moves, (std::vector<Move>{Move(-1, 2, true, {5}, MoveType::OffBar),
                                        Move(-1, 4, true, {3}, MoveType::OffBar)}));
    // The hit rule reads the hit flag and the landing point, not the source, so an entry counts
    // like other hits; of the two, the earlier is taken.
    EXPECT_EQ(Choice(board, moves), 0u);

    // With a black blot on 20 the evaluation decides between the two entries.
    Board exposed = board;
    // One checker moves from 18 to 20, so the side still has fifteen. The entry list stays valid
    // because the bar and the entry points 2 and 4 are unchanged.
    exposed.points[18] = -4;
    exposed.points[20] = -1;
    EXPECT_EQ(Choice(exposed, moves), BestEvaluated(exposed, moves));
}

TEST(ComputerPlayer, RaceWithOnlyEntriesFallsThroughToTheEvaluation) {
    const Board board =
        MakeBoard({{10, -2}, {19, -4}, {20, -4}, {21, -4}, {0, 5}, {1, 5}, {2, 5}}, false, {0, 1});
    const std::vector<Move> moves = board.GetValidMoves({4, 5});
    ASSERT_EQ(moves, (std::vector<Move>{Move(-1, 3, false, {5}, MoveType::OffBar),
                                        Move(-1, 4, false, {4}, MoveType::OffBar)}));
    // The rearmost checker is on 10 with no white checker beyond it, so the race rule applies, but
    // entries carry checkerIndex -1 and none matches 10.
    EXPECT_EQ(Choice(board, moves), BestEvaluated(board, moves));
}

TEST(ComputerPlayer, RaceMovesTheRearmostCheckerWithTheFirstValue) {
    for (const int whiteOnBar : {0, 2}) {
        SCOPED_TRACE(whiteOnBar);
        // White checkers on the bar come off point 2 to keep the total at fifteen. They do not end
        // the race, because the check for enemies ahead reads the points and not the bar.
        const Board board = MakeBoard(
            {{10, -1}, {14, -2}, {19, -4}, {20, -4}, {21, -4}, {0, 5}, {1, 5}, {2, 5 - whiteOnBar}},
            false, {whiteOnBar, 0});
        const std::vector<Move> moves = board.GetValidMoves({2, 5});
        EXPECT_EQ(moves[Choice(board, moves)], Plain(10, 12, {5}));
    }
}

TEST(ComputerPlayer, WhiteCheckerBeyondTheRearmostEndsTheRace) {
    const Board board = MakeBoard(
        {{10, -1}, {14, -2}, {19, -4}, {20, -4}, {21, -4}, {0, 5}, {1, 5}, {2, 4}, {22, 1}}, false);
    const std::vector<Move> moves = board.GetValidMoves({2, 5});
    const std::size_t chosen = Choice(board, moves);
    EXPECT_EQ(chosen, BestEvaluated(board, moves));
    EXPECT_NE(moves[chosen], Plain(10, 12, {5}));
}

TEST(ComputerPlayer, AllHomeIsNoRaceAndBearingOffMoreScoresHigher) {
    const Board board =
        MakeBoard({{18, -3}, {19, -3}, {20, -3}, {21, -3}, {22, -3}, {0, 15}}, false);
    const std::vector<Move> moves = board.GetValidMoves({6, 5});
    // With the rearmost checker on 18, past the limit of 17, the race rule does not apply; each
    // checker borne off adds 15 to the score.
    const std::size_t chosen = Choice(board, moves);
    EXPECT_EQ(chosen, BestEvaluated(board, moves));
    EXPECT_EQ(moves[chosen].moveType, MoveType::Bear);
}

TEST(ComputerPlayer, EqualEvaluationsKeepTheEarlierMove) {
    // Every move of a double is listed twice; the first copy is the one returned.
    const Board board = MakeBoard({{0, -2}, {11, -5}, {16, -3}, {18, -5}, {5, 15}}, false);
    const std::vector<Move> moves = board.GetValidMoves({4, 4});
    const std::size_t chosen = Choice(board, moves);
    // An earlier move with an equal score would mean the tie went to the later one, so each must
    // be strictly lower.
    for (std::size_t i = 0; i < chosen; ++i) {
        EXPECT_LT(BoardTestAccess::GetBoardScoreAfterMove(board, moves[i]),
                  BoardTestAccess::GetBoardScoreAfterMove(board, moves[chosen]));
    }
}

TEST(ComputerPlayer, HelpersReadPlayerTwosView) {
    const Board board = MakeBoard({{4, -1}, {13, -1}, {20, -1}, {22, -12}, {8, 15}}, false);
    // The last-checker helper answers 24 when player 2 has nothing on the points, and the other
    // two accept 24 as an empty range. Their starting index is included: the white checker on 8 is
    // seen from 8 but not from 9.
    EXPECT_EQ(BoardTestAccess::GetIndexOfLastChecker(board), 4);
    EXPECT_EQ(BoardTestAccess::GetIndexOfLastChecker(MakeBoard({{8, 15}}, false)), 24);
    EXPECT_TRUE(BoardTestAccess::EnemyInFront(board, 8));
    EXPECT_FALSE(BoardTestAccess::EnemyInFront(board, 9));
    EXPECT_FALSE(BoardTestAccess::EnemyInFront(board, 24));
    EXPECT_EQ(BoardTestAccess::ExposedPoints(board, 0), 3);
    EXPECT_EQ(BoardTestAccess::ExposedPoints(board, 12), 2);
    EXPECT_EQ(BoardTestAccess::ExposedPoints(board, 24), 0);
}

}  // namespace
}  // namespace bg
