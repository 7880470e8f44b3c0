// StandardMoves: the move rule of match play, as a selection from the board's list.
//
// In a match a player must use both dice when any legal sequence does, otherwise the
// larger die where either die alone can be played, and of a double as many values as
// possible. The list in force is Board::GetValidMoves with the moves that cannot begin
// such a play left out, in the board's order, so the markers, the hint, the computer
// and the online move index (a position in this list) all work on it as they work on
// the board's own list in a single game, which keeps the seed's free rule.
//
// A move that bears off the mover's fifteenth checker counts as using every value
// left: the game ends with it.
#pragma once

#include <vector>

#include "rules/Board.h"

namespace bg {

enum class MoveRule {
    Free,      // the single game: any listed move, no obligation to use the dice
    Standard,  // match play: the tournament rule above
};

// The most dice values of `dice` a whole turn can use from `board`.
int MostDicePlayable(const Board& board, const std::vector<int>& dice);

// The moves of board.GetValidMoves(dice) that begin a play using the most values, and
// with two different values of which only one can be used, the larger when it can.
std::vector<Move> StandardMoves(const Board& board, const std::vector<int>& dice);

// The list of the rule in force.
std::vector<Move> MovesInForce(const Board& board, const std::vector<int>& dice, MoveRule rule);

}  // namespace bg
