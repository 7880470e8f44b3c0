// PlayTurn: one whole turn of the side to move, played one listed move at a time as
// the game plays it: the chooser picks a move of the list, the move is applied, and
// the list for the values left is asked for again, until no value is left, none can
// be played, or the mover has borne off its fifteenth checker.
#pragma once

#include <functional>
#include <vector>

#include "rules/Board.h"
#include "rules/MoveChooser.h"

namespace bg {

// Sees each move played and the board after it.
using MoveObserver = std::function<void(const Move& move, const Board& after)>;

// The list of moves in force for the side to move (by default Board::GetValidMoves; in
// match play the list of its move rule).
using MoveLister =
    std::function<std::vector<Move>(const Board& board, const std::vector<int>& diceValues)>;

// Plays the turn of the side to move on `board` with `diceValues` (a double as four
// values). Returns true when the mover has won; player1Turn is left alone either way.
// Throws std::out_of_range when the chooser answers an index outside the list.
bool PlayTurn(Board& board, std::vector<int> diceValues, MoveChooser& chooser,
              const MoveObserver& afterMove = {}, const MoveLister& listMoves = {});

}  // namespace bg
