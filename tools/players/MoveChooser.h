// MoveChooser: anything that picks one move of the listed moves for the side to move.
#pragma once

#include <cstddef>
#include <vector>

#include "rules/Board.h"

namespace bg {

class MoveChooser {
public:
    virtual ~MoveChooser() = default;

    // The index into `moves` (board.GetValidMoves(dice), not empty) of the move to play.
    virtual std::size_t Choose(const Board& board, const std::vector<int>& dice,
                               const std::vector<Move>& moves) = 0;
};

}  // namespace bg
