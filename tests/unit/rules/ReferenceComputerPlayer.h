// ReferenceComputerPlayer: the computer player written as the plain recursion, with
// no shortcuts: every candidate is played out through GetValidMoves and scored, and
// the chosen continuation is scored again. Board::AISelectMove must make exactly the
// same choices; tests and benchmarks compare the two.
#pragma once

#include <cstddef>
#include <vector>

#include "rules/Board.h"

namespace bg {

class ReferenceComputerPlayer {
public:
    static std::size_t AISelectIndex(const Board& board, const std::vector<Move>& validMoves);
    static int GetBoardScoreAfterMove(const Board& board2Copy, const Move& move);
    static int GetBoardScore(const Board& board, const std::vector<int>& diceValuesLeft);
    static int GetIndexOfLastChecker(const Board& board);
    static bool EnemyInFront(const Board& board, int index);
    static int ExposedPoints(const Board& board, int fromIndex);
};

}  // namespace bg
