// Applying moves: hits, entries, bear-offs, the win flag, player 2's scratch moves, and the
// pip counts of positions.
#include <gtest/gtest.h>

#include <string>

#include "TestBoards.h"

namespace bg {
namespace {

struct HitCase {
    std::string name;
    Board board;
    std::vector<int> dice;
    Move expectedFirst;  // the first listed move, which hits
    // Points hold positive counts for player 1 and negative ones for player 2, so this 1 or -1 is
    // also what a lone mover checker leaves on a point.
    int moverSign;
};

class Hits : public testing::TestWithParam<HitCase> {};

// Each case puts a lone opposing checker where the first die lands, so the first listed move is
// the hit.
TEST_P(Hits, ApplyingAHitLeavesOneMoverCheckerAndBarsTheOpponent) {
    const HitCase& c = GetParam();
    Board board = c.board;
    const std::vector<Move> moves = board.GetValidMoves(c.dice);
    ASSERT_FALSE(moves.empty());
    const Move& hit = moves.front();
    ASSERT_EQ(hit, c.expectedFirst);
    const int opponent = c.moverSign > 0 ? 1 : 0;
    const Board before = board;

    EXPECT_FALSE(board.ApplyMove(hit));

    // The hit checker is removed, not offset against the arriving one: in WhiteOrdinary point 10
    // goes from -1 to 1, where plain addition would give 0.
    EXPECT_EQ(board.points[hit.moveToPosition], c.moverSign);
    EXPECT_EQ(board.checkersOnBar[opponent], before.checkersOnBar[opponent] + 1);
    // An entry has checkerIndex -1, which must not be used to index points; its source is the
    // mover's bar slot.
    if (hit.moveType == MoveType::OffBar) {
        EXPECT_EQ(board.checkersOnBar[1 - opponent], before.checkersOnBar[1 - opponent] - 1);
    } else {
        EXPECT_EQ(board.points[hit.checkerIndex], before.points[hit.checkerIndex] - c.moverSign);
    }
    // ApplyMove leaves the turn alone, so one side can play several dice in a row.
    EXPECT_EQ(board.player1Turn, before.player1Turn);
}

// Player 1 moves down and player 2 moves up. A 3 therefore enters on 24 - 3 = 21 for player 1 and
// on 3 - 1 = 2 for player 2, and the 1 stays in the move's remaining values.
INSTANTIATE_TEST_SUITE_P(
    Moves, Hits,
    testing::Values(HitCase{"WhiteOrdinary",
                            MakeBoard({{12, 15}, {10, -1}, {20, -14}}, true),
                            {2},
                            Plain(12, 10, {}, true),
                            1},
                    HitCase{"BlackOrdinary",
                            MakeBoard({{3, -15}, {5, 1}, {20, 14}}, false),
                            {2},
                            Plain(3, 5, {}, true),
                            -1},
                    HitCase{"WhiteEntry",
                            MakeBoard({{12, 14}, {21, -1}, {5, -14}}, true, {1, 0}),
                            {3, 1},
                            Move(-1, 21, true, {1}, MoveType::OffBar),
                            1},
                    HitCase{"BlackEntry",
                            MakeBoard({{12, -14}, {2, 1}, {20, 14}}, false, {0, 1}),
                            {3, 1},
                            Move(-1, 2, true, {1}, MoveType::OffBar),
                            -1}),
    [](const testing::TestParamInfo<HitCase>& info) { return info.param.name; });

TEST(BoardApply, OrdinaryMoveWithoutHitShiftsOneChecker) {
    Board board;
    EXPECT_FALSE(board.ApplyMove(Plain(12, 9, {1})));
    EXPECT_EQ(board.points[12], 4);
    EXPECT_EQ(board.points[9], 1);
    EXPECT_EQ(board.checkersOnBar, (std::array<int, 2>{0, 0}));
}

TEST(BoardApply, OnlyTheFifteenthBearOffWins) {
    for (const bool white : {true, false}) {
        SCOPED_TRACE(white ? "player 1" : "player 2");
        const int point = white ? 0 : 23;
        const int side = white ? 0 : 1;
        // MakeBoard counts checkers that are not placed as borne off: two on the board start
        // bearCount at 13, so the first bear-off gives 14 and no win, the second 15 and the win.
        Board board = MakeBoard({{point, white ? 2 : -2}}, white);
        const Move bear(point, -1, false, {}, MoveType::Bear);
        EXPECT_FALSE(board.ApplyMove(bear));
        EXPECT_EQ(board.bearCount[side], 14);
        EXPECT_TRUE(board.ApplyMove(bear));
        EXPECT_EQ(board.bearCount[side], 15);
        EXPECT_EQ(board.points[point], 0);
    }
}

TEST(BoardApply, BoardAfterMoveMovesPlayerTwoWhateverTheTurn) {
    Board listing = MakeBoard({{3, -15}, {5, 1}, {20, 14}}, false);
    const std::vector<Move> moves = listing.GetValidMoves({2, 1});
    ASSERT_EQ(moves.front(), Plain(3, 5, {1}, true));

    Board scratch = listing;
    scratch.player1Turn = true;
    const Board unrelated;
    // The position comes from scratch, not from the object called on, whose point 3 is empty.
    // scratch is changed in place and returned by reference; its turn flag says player 1, yet
    // player 2's checker moves.
    Board& result = unrelated.GetBoardAfterMove(moves.front(), scratch);

    EXPECT_EQ(&result, &scratch);
    EXPECT_TRUE(scratch.player1Turn);
    EXPECT_EQ(scratch.points[3], -14);
    EXPECT_EQ(scratch.points[5], -1);
    EXPECT_EQ(scratch.checkersOnBar, (std::array<int, 2>{1, 0}));

    Board bearing = MakeBoard({{22, -2}}, true);
    unrelated.GetBoardAfterMove(Move(22, -1, false, {}, MoveType::Bear), bearing);
    EXPECT_EQ(bearing.points[22], -1);
    EXPECT_EQ(bearing.bearCount[1], 14);

    Board entering = MakeBoard({{10, -14}, {0, 1}}, true, {0, 1});
    unrelated.GetBoardAfterMove(Move(-1, 0, true, {}, MoveType::OffBar), entering);
    EXPECT_EQ(entering.points[0], -1);
    EXPECT_EQ(entering.checkersOnBar, (std::array<int, 2>{1, 0}));
}

// A checker on point p counts p + 1 pips for player 1 and 24 - p for player 2, so a black checker
// on 5 counts 19. For player 1 the start gives 5 x 6 + 3 x 8 + 5 x 13 + 2 x 24 = 167.
TEST(BoardPips, CountEachSidesDistanceToBearingOff) {
    struct Case {
        const char* name;
        Board board;
        int player1;
        int player2;
    };
    const Case cases[] = {
        {"start", Board(), 167, 167},
        // Point 0 is one pip from off for player 1 and 24 for player 2; the bar counts 25.
        {"near the ends", MakeBoard({{0, 1}, {23, -1}, {5, -2}}, true), 1, 1 + 2 * 19},
        {"on the bar", MakeBoard({{3, 1}}, true, {2, 1}), 4 + 2 * 25, 25},
        {"all off", MakeBoard({}, true), 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.board.PipCount(0), c.player1) << c.name;
        EXPECT_EQ(c.board.PipCount(1), c.player2) << c.name;
    }
}

}  // namespace
}  // namespace bg
