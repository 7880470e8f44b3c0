// Small helpers for building positions and describing moves in rules tests.
#pragma once

#include <initializer_list>
#include <ostream>
#include <utility>
#include <vector>

#include "rules/Board.h"

namespace bg {

// A board holding only the given (point, count) checkers and `bar`; each side's other
// checkers are borne off, so both sides always have 15.
inline Board MakeBoard(std::initializer_list<std::pair<int, int>> counts, bool player1Turn,
                       std::array<int, 2> bar = {0, 0}) {
    Board board;
    board.points.fill(0);
    std::array<int, 2> onPoints{0, 0};
    for (const auto& [point, count] : counts) {
        board.points[point] = count;
        onPoints[count > 0 ? 0 : 1] += count > 0 ? count : -count;
    }
    board.checkersOnBar = bar;
    for (int side = 0; side < 2; ++side) {
        board.bearCount[side] = Board::kCheckersPerSide - onPoints[side] - bar[side];
    }
    board.player1Turn = player1Turn;
    return board;
}

inline void PrintTo(const Move& move, std::ostream* out) {
    *out << move.checkerIndex << "->" << move.moveToPosition << (move.isHit ? " hit" : "")
         << " type " << static_cast<int>(move.moveType) << " left [";
    for (const int d : move.diceValuesLeft) {
        *out << d << ' ';
    }
    *out << ']';
}

inline Move Plain(int from, int to, std::vector<int> left, bool hit = false) {
    return Move(from, to, hit, std::move(left), MoveType::Move);
}

}  // namespace bg
