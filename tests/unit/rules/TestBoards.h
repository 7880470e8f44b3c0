// Small helpers for building positions and describing moves in rules tests.
#pragma once

#include <initializer_list>
#include <ostream>
#include <random>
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

// A position with checkers spread at random: some on the bar, some borne off, and
// each point holding one colour only; player 2 to move.
inline Board RandomPosition(std::mt19937& rng) {
    Board board;
    board.points.fill(0);
    for (int side = 0; side < 2; ++side) {
        const int sign = side == 0 ? 1 : -1;
        board.checkersOnBar[side] = rng() % 4 == 0 ? static_cast<int>(rng() % 3) : 0;
        board.bearCount[side] = rng() % 3 == 0 ? static_cast<int>(rng() % 10) : 0;
        for (int left = 15 - board.checkersOnBar[side] - board.bearCount[side]; left > 0;) {
            // Now and then towards the home board, so bear-offs occur.
            const bool homeward = rng() % 2 == 0;
            const int point =
                static_cast<int>(homeward ? (side == 0 ? rng() % 6 : 18 + rng() % 6) : rng() % 24);
            if (board.points[point] * sign >= 0) {
                board.points[point] += sign;
                --left;
            }
        }
    }
    board.player1Turn = false;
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
