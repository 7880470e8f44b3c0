// Positions the game's tests set up by hand.
#pragma once

#include "rules/Board.h"

namespace bg::testing {

// Player 1's only checker waits on the bar in front of a closed home board: no throw has a
// legal move.
inline Board ClosedBoard() {
    Board board;
    board.points.fill(0);
    for (int p = 18; p < 24; ++p) {
        board.points[p] = -2;
    }
    board.points[10] = -3;
    board.checkersOnBar = {1, 0};
    board.bearCount = {14, 0};
    board.player1Turn = true;
    return board;
}

}  // namespace bg::testing
