// MoveChooser: anything that picks one of the listed moves for the side to move: the
// rules' computer (NormalComputer), the strong player, a tool's or a test's player.
#pragma once

#include <cstddef>
#include <vector>

#include "rules/Board.h"

namespace bg {

class MoveChooser {
public:
    virtual ~MoveChooser() = default;

    // The index into `validMoves` (the list in force for the board and the values left:
    // board.GetValidMoves(diceValuesLeft) in a single game, the standard rule's list in a
    // match; not empty) of the move to play for the side to move on `board`.
    virtual std::size_t Choose(const Board& board, const std::vector<int>& diceValuesLeft,
                               const std::vector<Move>& validMoves) = 0;
};

}  // namespace bg
