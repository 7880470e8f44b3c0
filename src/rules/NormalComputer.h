// NormalComputer: the rules' computer (Board::AISelectMove) as a player of either side.
//
// The computer plays player 2. For player 1 it makes the choice it would make for the
// same position seen from the other side (Mirrored), with that side's list holding the
// moves of the list it is given (the whole list in a single game, the list in force in
// a match), and the move is found again in player 1's list; the first of equal listed
// moves is taken, as the computer itself takes the first of equals.
#pragma once

#include "rules/MoveChooser.h"

namespace bg {

// The board seen from the other side: player 1's checkers become player 2's on the
// mirrored points, and the other side is to move.
Board Mirrored(const Board& board);

class NormalComputer : public MoveChooser {
public:
    std::size_t Choose(const Board& board, const std::vector<int>& diceValuesLeft,
                       const std::vector<Move>& validMoves) override;
};

}  // namespace bg
