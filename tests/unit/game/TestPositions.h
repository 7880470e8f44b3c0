// Positions the game's tests set up by hand.
#pragma once

#include <array>
#include <cstdlib>
#include <initializer_list>
#include <utility>

#include "rules/Board.h"

namespace bg::testing {

// Only the given (point, signed count) checkers; the rest of each side is borne off.
inline Board Position(std::initializer_list<std::pair<int, int>> points, bool player1Turn,
                      std::array<int, 2> onBar = {0, 0}) {
    Board board;
    board.points.fill(0);
    int onBoard[2] = {onBar[0], onBar[1]};
    for (auto [point, count] : points) {
        board.points[point] = count;
        onBoard[count > 0 ? 0 : 1] += std::abs(count);
    }
    board.checkersOnBar = onBar;
    board.bearCount = {15 - onBoard[0], 15 - onBoard[1]};
    board.player1Turn = player1Turn;
    return board;
}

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
