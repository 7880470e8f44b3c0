// WholeTurns against a plain walk through Board::GetValidMoves: the same final
// positions, each once, in the order the walk first reaches them.
#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "StrongTestPositions.h"
#include "rules/strong/WholeTurns.h"

namespace bg {
namespace {

using BoardKey = std::tuple<std::array<int, 24>, std::array<int, 2>, std::array<int, 2>>;

// Leaves out whose turn it is, so boards are compared by checkers alone; the tuple also supplies
// the ordering std::set needs.
BoardKey KeyOf(const Board& board) {
    return {board.points, board.checkersOnBar, board.bearCount};
}

// Every listed move in list order, each state (position and dice left) searched once.
void Walk(const Board& board, const std::vector<int>& dice,
          std::set<std::pair<BoardKey, std::vector<int>>>& searched, std::set<BoardKey>& seen,
          std::vector<Board>& finals) {
    // With no dice left the turn is over, so the board isn't asked for moves.
    const std::vector<Move> moves = dice.empty() ? std::vector<Move>{} : board.GetValidMoves(dice);
    if (moves.empty()) {
        // Different move orders can end in the same position. Only the first arrival is stored,
        // which fixes both the count and the order of the expected list.
        if (seen.insert(KeyOf(board)).second) {
            finals.push_back(board);
        }
        return;
    }
    for (const Move& move : moves) {
        Board next = board;
        next.ApplyMove(move);
        // The dice left belong to the key because the same position with another die still to play
        // can lead to other finals. Playing 3 then 1 or 1 then 3 with one checker may meet at the
        // same board with no dice left, and that state is walked once.
        if (searched.insert({KeyOf(next), move.diceValuesLeft}).second) {
            Walk(next, move.diceValuesLeft, searched, seen, finals);
        }
    }
}

// Uses one WholeTurns object for all positions, so anything left over from an earlier List call
// would show up as a mismatch.
TEST(WholeTurns, ListTheFinalPositionsOfTheMoveListInItsOrder) {
    std::mt19937 rng(2024);
    WholeTurns turns;
    for (int n = 0; n < BG_STRONG_RANDOM_POSITIONS; ++n) {
        const Board board = RandomPositionEitherSide(rng);
        const std::vector<int> dice = RandomGameDice(rng);
        std::set<std::pair<BoardKey, std::vector<int>>> searched;
        std::set<BoardKey> seen;
        std::vector<Board> expected;
        Walk(board, dice, searched, seen, expected);

        const MoverPosition start = MoverPosition::FromBoard(board);
        ASSERT_EQ(KeyOf(start.ToBoard(board.player1Turn)), KeyOf(board));
        // Turning the position to the other side and back must lose nothing.
        ASSERT_EQ(start.Turned().Turned(), start);
        const auto& finals = turns.List(start, WholeTurns::Dice::From(dice), board.player1Turn);
        // Stops the test on a different count, so the loop below never indexes past the end of
        // `expected`.
        ASSERT_EQ(finals.size(), expected.size()) << "position " << n;
        for (std::size_t i = 0; i < finals.size(); ++i) {
            ASSERT_EQ(KeyOf(finals[i].position.ToBoard(board.player1Turn)), KeyOf(expected[i]))
                << "position " << n << ", final " << i;
            // The recorded steps must lead from the start to the final position by themselves,
            // since a caller may play them one by one.
            MoverPosition replayed = start;
            for (int s = 0; s < finals[i].stepCount; ++s) {
                replayed = WholeTurns::After(replayed, finals[i].steps[s]);
            }
            ASSERT_EQ(replayed, finals[i].position) << "position " << n << ", final " << i;
        }
    }
}

TEST(WholeTurns, ListTheStartWhenNoMoveIsPossible) {
    Board board;
    board.points.fill(0);
    for (int p = 0; p < 6; ++p) {  // player 2's only checker is on the bar, every entry held
        board.points[p] = 2;
    }
    // Both sides add up to 15 checkers: six points of 2 plus these 3 for player 1, and 1 on the
    // bar plus 14 borne off for player 2.
    board.points[12] = 3;
    board.checkersOnBar = {0, 1};
    board.bearCount = {0, 14};
    board.player1Turn = false;
    WholeTurns turns;
    const MoverPosition start = MoverPosition::FromBoard(board);
    const auto& finals = turns.List(start, WholeTurns::Dice::From({3, 5}), false);
    // A blocked turn still yields one final, the unchanged start with zero steps, rather than an
    // empty list.
    ASSERT_EQ(finals.size(), 1u);
    EXPECT_EQ(finals[0].position, start);
    EXPECT_EQ(finals[0].stepCount, 0);
}

}  // namespace
}  // namespace bg
