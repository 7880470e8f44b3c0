// Listing legal moves: order, duplicates, the bar, combined moves and bearing off.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "BoardTestAccess.h"
#include "TestBoards.h"

namespace bg {
namespace {

// Sources stay in list order with repeats kept, so a test can see one bear-off per die. The checks
// use EXPECT because gtest's ASSERT macros cannot be used in a function that returns a value.
std::vector<int> BearSources(const std::vector<Move>& moves) {
    std::vector<int> sources;
    for (const Move& move : moves) {
        if (move.moveType == MoveType::Bear) {
            EXPECT_EQ(move.moveToPosition, -1);
            EXPECT_FALSE(move.isHit);
            sources.push_back(move.checkerIndex);
        }
    }
    return sources;
}

TEST(BoardMoves, StartingPositionHasFifteenCheckersEachAndPlayerOneToMove) {
    const Board board;
    const std::array<int, 24> expected = {-2, 0, 0, 0, 0,  5, 0,  3, 0, 0, 0, -5,
                                          5,  0, 0, 0, -3, 0, -5, 0, 0, 0, 0, 2};
    EXPECT_EQ(board.points, expected);
    EXPECT_EQ(board.checkersOnBar, (std::array<int, 2>{0, 0}));
    EXPECT_EQ(board.bearCount, (std::array<int, 2>{0, 0}));
    EXPECT_TRUE(board.player1Turn);
}

// The list goes by dice first, then by point from low to high: the 3s, the 1s, 3 then 1, and 1
// then 3. A 1 cannot be played first from 12 because five black checkers hold 11, hence 4 + 3 + 4
// + 3 = 14.
TEST(BoardMoves, ThreeOneFromTheStartListsFourteenMovesInOrder) {
    const std::vector<Move> expected = {
        Plain(5, 2, {1}), Plain(7, 4, {1}),  Plain(12, 9, {1}),  Plain(23, 20, {1}),
        Plain(5, 4, {3}), Plain(7, 6, {3}),  Plain(23, 22, {3}), Plain(5, 1, {}),
        Plain(7, 3, {}),  Plain(12, 8, {}),  Plain(23, 19, {}),  Plain(5, 1, {}),
        Plain(7, 3, {}),  Plain(23, 19, {}),
    };
    EXPECT_EQ(Board().GetValidMoves({3, 1}), expected);
}

// Ordinary moves come before bear-offs even though the 5 is the first die. The 5 finds nothing on
// point 4 or higher and takes a checker from 3, the highest; the 3 cannot bear off from 1 while
// point 3 is occupied.
TEST(BoardMoves, BearOffExampleListsTheMoveThenTheHighestPointBearOff) {
    const Board board = MakeBoard({{1, 2}, {3, 3}}, true);
    const std::vector<Move> expected = {Plain(3, 0, {5}), Move(3, -1, false, {3}, MoveType::Bear)};
    EXPECT_EQ(board.GetValidMoves({5, 3}), expected);
}

// Equal dice give one combination per length. A checker drops out once its next stop would leave
// the board: from 5 the third 2 would go from 1 to -1, so 5 has a single and a double move but no
// triple.
TEST(BoardMoves, FourTwosListSinglesThenDoubleTripleAndQuadrupleMoves) {
    const std::vector<Move> expected = {
        Plain(5, 3, {2, 2, 2}),   Plain(7, 5, {2, 2, 2}), Plain(12, 10, {2, 2, 2}),
        Plain(23, 21, {2, 2, 2}), Plain(5, 1, {2, 2}),    Plain(7, 3, {2, 2}),
        Plain(12, 8, {2, 2}),     Plain(23, 19, {2, 2}),  Plain(7, 1, {2}),
        Plain(12, 6, {2}),        Plain(23, 17, {2}),     Plain(12, 4, {}),
        Plain(23, 15, {}),
    };
    EXPECT_EQ(Board().GetValidMoves({2, 2, 2, 2}), expected);
}

// Two equal dice are handled as separate values in two orders and duplicates are kept, so singles
// and doubles each appear twice. From 7 a second 4 would end on -1, so 7 has no double move.
TEST(BoardMoves, TwoEqualValuesListEveryMoveTwice) {
    const std::vector<Move> singles = {Plain(5, 1, {4}), Plain(7, 3, {4}), Plain(12, 8, {4}),
                                       Plain(23, 19, {4})};
    const std::vector<Move> doubles = {Plain(12, 4, {}), Plain(23, 15, {})};
    std::vector<Move> expected = singles;
    expected.insert(expected.end(), singles.begin(), singles.end());
    expected.insert(expected.end(), doubles.begin(), doubles.end());
    expected.insert(expected.end(), doubles.begin(), doubles.end());
    EXPECT_EQ(Board().GetValidMoves({4, 4}), expected);
}

TEST(BoardMoves, CheckerOnTheBarAllowsOnlyEntries) {
    Board board;
    board.points[23] = 1;
    board.checkersOnBar[0] = 1;
    // A 3 enters on 24 - 3 = 21 and a 1 on 24 - 1 = 23. An entry is not combined with a further
    // move, so the other die stays in the remaining values.
    const std::vector<Move> expected = {Move(-1, 21, false, {1}, MoveType::OffBar),
                                        Move(-1, 23, false, {3}, MoveType::OffBar)};
    EXPECT_EQ(board.GetValidMoves({3, 1}), expected);

    Board black;
    black.player1Turn = false;
    black.points[0] = -1;
    black.checkersOnBar[1] = 1;
    const std::vector<Move> blackExpected = {Move(-1, 2, false, {1}, MoveType::OffBar),
                                             Move(-1, 0, false, {3}, MoveType::OffBar)};
    EXPECT_EQ(black.GetValidMoves({3, 1}), blackExpected);
}

TEST(BoardMoves, FourFoursFromTheBarListTheSameEntryFourTimes) {
    Board board;
    board.points[23] = 1;
    board.checkersOnBar[0] = 1;
    const Move entry(-1, 20, false, {4, 4, 4}, MoveType::OffBar);
    EXPECT_EQ(board.GetValidMoves({4, 4, 4, 4}), std::vector<Move>(4, entry));
}

// A 3 would enter on 21 and a 1 on 23, both held by two black checkers. With the bar occupied the
// points are not tried, although 7 to 4 is open.
TEST(BoardMoves, BlockedEntryPointsGiveAnEmptyListEvenIfOthersCouldMove) {
    Board board = MakeBoard({{21, -2}, {23, -2}, {12, 5}, {7, 3}, {5, 6}}, true, {1, 0});
    EXPECT_TRUE(board.GetValidMoves({3, 1}).empty());
    EXPECT_TRUE(board.GetValidMoves({1, 1, 1, 1}).empty());
}

TEST(BoardMoves, AfterOneOfTwoBarCheckersEntersOnlyEntriesFollow) {
    Board board = MakeBoard({{12, 5}, {7, 3}, {5, 5}, {0, -15}}, true, {2, 0});
    const std::vector<Move> first = board.GetValidMoves({3, 1});
    ASSERT_EQ(first.front(), Move(-1, 21, false, {1}, MoveType::OffBar));
    EXPECT_FALSE(board.ApplyMove(first.front()));
    EXPECT_EQ(board.GetValidMoves({1}),
              (std::vector<Move>{Move(-1, 23, false, {}, MoveType::OffBar)}));
}

struct CombinedCase {
    std::string name;
    Board board;
    std::vector<int> dice;
    int from;
    int to;
    int expectedCount;  // how often from -> to appears with no values left
    bool expectedHit;
};

class CombinedMoves : public testing::TestWithParam<CombinedCase> {};

// No values left selects the combined moves, since a single move by one die of a pair leaves the
// other. Each stop before the last must be free of even a lone opposing checker; the last point
// may hold one, which is then hit.
TEST_P(CombinedMoves, StopAfterEachValueDecides) {
    const CombinedCase& c = GetParam();
    const std::vector<Move> moves = c.board.GetValidMoves(c.dice);
    int count = 0;
    for (const Move& move : moves) {
        if (move.checkerIndex == c.from && move.moveToPosition == c.to &&
            move.diceValuesLeft.empty()) {
            ++count;
            EXPECT_EQ(move.isHit, c.expectedHit);
        }
    }
    EXPECT_EQ(count, c.expectedCount);
}

// Overwrites one point of the starting position and adjusts nothing else, so a side can have more
// than fifteen checkers here.
Board StartWith(int point, int count) {
    Board board;
    board.points[point] = count;
    return board;
}

INSTANTIATE_TEST_SUITE_P(
    Stops, CombinedMoves,
    testing::Values(
        // 3 then 1 stops on 9; the blocked 11 is jumped over. 1 then 3 stops on 11.
        CombinedCase{"JumpedOverPointIgnored", Board(), {3, 1}, 12, 8, 1, false},
        CombinedCase{"BlotStopRefused", StartWith(9, -1), {3, 1}, 12, 8, 0, false},
        CombinedCase{"BlockedStopRefused", StartWith(9, -2), {3, 1}, 12, 8, 0, false},
        CombinedCase{"EndsOnBlotAndHits", StartWith(8, -1), {3, 1}, 12, 8, 1, true},
        CombinedCase{"BlockedDestination", StartWith(8, -2), {3, 1}, 12, 8, 0, false},
        CombinedCase{"BothOrdersOpen", StartWith(9, 0), {2, 1}, 7, 4, 2, false},
        CombinedCase{"DoubleStopsOnBlot", StartWith(9, -1), {3, 3, 3}, 12, 3, 0, false}),
    [](const testing::TestParamInfo<CombinedCase>& info) { return info.param.name; });

TEST(BoardMoves, OrdinaryMoveOntoABlotHitsAndSingleMoveBeyondTheBoardIsRefused) {
    const Board board = MakeBoard({{1, 1}, {12, 14}, {10, -1}, {20, -14}}, true);
    const std::vector<Move> moves = board.GetValidMoves({2, 1});
    EXPECT_EQ(moves.front(), Plain(12, 10, {1}, true));
    for (const Move& move : moves) {
        // A remaining 1 means the 2 was played. 1 - 2 gives -1, the number that also marks a
        // bear-off, and bearing off is barred while checkers stand outside the home points.
        EXPECT_FALSE(move.checkerIndex == 1 && move.diceValuesLeft == std::vector<int>{1})
            << "1 - 2 would leave the board";
    }
}

struct BearCase {
    std::string name;
    Board board;
    std::vector<int> dice;
    std::vector<int> bearSources;
};

class BearingOff : public testing::TestWithParam<BearCase> {};

TEST_P(BearingOff, ListsBearOffsByValue) {
    const BearCase& c = GetParam();
    EXPECT_EQ(BearSources(c.board.GetValidMoves(c.dice)), c.bearSources);
}

// A die d matches point d - 1 for player 1 and 24 - d for player 2. If that point is empty, the
// checker farthest from off goes, but only if it is nearer than the matching point: a 3 with
// checkers on 1 and 4 gives nothing. One checker outside 0 to 5, or 18 to 23, stops all bear-offs.
INSTANTIATE_TEST_SUITE_P(
    Rules, BearingOff,
    testing::Values(
        BearCase{"WhiteExactPoint", MakeBoard({{2, 1}, {4, 1}}, true), {3}, {2}},
        BearCase{"WhiteHigherDieTakesHighestChecker", MakeBoard({{1, 2}}, true), {5}, {1}},
        BearCase{"WhiteHigherPointOccupied", MakeBoard({{1, 1}, {4, 1}}, true), {3}, {}},
        BearCase{"WhiteCheckerOnSixPreventsAll", MakeBoard({{0, 3}, {6, 1}}, true), {1, 6}, {}},
        BearCase{"WhiteEachRepeatedValue", MakeBoard({{0, 3}}, true), {2, 2, 2}, {0, 0, 0}},
        BearCase{"BlackExactPoint", MakeBoard({{21, -1}, {19, -1}}, false), {3}, {21}},
        BearCase{"BlackHigherDieTakesHighestChecker", MakeBoard({{22, -2}}, false), {5}, {22}},
        BearCase{"BlackHigherPointOccupied", MakeBoard({{22, -1}, {19, -1}}, false), {3}, {}},
        BearCase{"BlackCheckerOnSeventeenPreventsAll",
                 MakeBoard({{23, -3}, {17, -1}}, false),
                 {1, 6},
                 {}},
        BearCase{"NothingLeftToBearOff", MakeBoard({}, true), {1, 6}, {}}),
    [](const testing::TestParamInfo<BearCase>& info) { return info.param.name; });

TEST(BoardMoves, BearOffAppearsOnlyInTheListAfterTheLastCheckerComesHome) {
    Board board = MakeBoard({{7, 1}, {2, 2}}, true);
    const std::vector<Move> moves = board.GetValidMoves({2, 3});
    EXPECT_TRUE(BearSources(moves).empty());
    ASSERT_EQ(moves.front(), Plain(2, 0, {3}));
    ASSERT_EQ(moves[1], Plain(7, 5, {3}));
    // Bringing the last checker home and bearing off are not joined into one move. Once 7 to 5 is
    // applied, the 3 can take a checker from 2.
    board.ApplyMove(moves[1]);
    EXPECT_EQ(BearSources(board.GetValidMoves({3})), (std::vector<int>{2}));
}

// Order matters, since 5 then 2 stops on a different point from 2 then 5. Three or four values are
// treated as repeats of the first, so {1, 2, 3} gives runs of 1; none or five give nothing.
TEST(BoardMoves, DiceCombinationsByNumberOfValues) {
    using Combos = std::vector<std::vector<int>>;
    EXPECT_EQ(BoardTestAccess::GetDiceValueCombinations({5}), (Combos{{5}}));
    EXPECT_EQ(BoardTestAccess::GetDiceValueCombinations({5, 2}),
              (Combos{{5}, {2}, {5, 2}, {2, 5}}));
    EXPECT_EQ(BoardTestAccess::GetDiceValueCombinations({3, 3}),
              (Combos{{3}, {3}, {3, 3}, {3, 3}}));
    EXPECT_EQ(BoardTestAccess::GetDiceValueCombinations({1, 2, 3}),
              (Combos{{1}, {1, 1}, {1, 1, 1}}));
    EXPECT_EQ(BoardTestAccess::GetDiceValueCombinations({4, 4, 4, 4}),
              (Combos{{4}, {4, 4}, {4, 4, 4}, {4, 4, 4, 4}}));
    EXPECT_TRUE(BoardTestAccess::GetDiceValueCombinations({}).empty());
    EXPECT_TRUE(BoardTestAccess::GetDiceValueCombinations({1, 1, 1, 1, 1}).empty());
}

// One occurrence goes per chosen value, and the rest keep their order; a chosen value that is
// absent is ignored.
TEST(BoardMoves, DiceValuesLeftRemoveFirstOccurrences) {
    EXPECT_EQ(BoardTestAccess::GetDiceValuesLeft({6, 6, 6, 6}, {6, 6}), (std::vector<int>{6, 6}));
    EXPECT_EQ(BoardTestAccess::GetDiceValuesLeft({5, 2}, {2}), (std::vector<int>{5}));
    EXPECT_EQ(BoardTestAccess::GetDiceValuesLeft({3, 1, 3}, {3}), (std::vector<int>{1, 3}));
    EXPECT_EQ(BoardTestAccess::GetDiceValuesLeft({1, 2}, {4}), (std::vector<int>{1, 2}));
}

}  // namespace
}  // namespace bg
