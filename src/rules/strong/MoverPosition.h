// MoverPosition: a position seen by the side to move, the form the strong player
// searches and evaluates.
//
// The mover's checkers are positive and travel towards index 0 (as player 1's do on a
// Board), the opponent's are negative; index k is the mover's point k + 1, so the
// mover's home board is 0..5, it enters from the bar at 24 - d and bears off below 0.
// Index 0 of `bar` and `off` is the mover, 1 the opponent. Turning the position round
// (`Turned`) gives the same position seen by the opponent, as it is after the mover's
// turn ends. Small and trivially copyable, so searches copy it freely.
#pragma once

#include <array>
#include <cstdint>

#include "rules/Board.h"

namespace bg {

struct MoverPosition {
    static constexpr int kBarIndex = Board::kPointCount;  // where an entering checker starts

    std::array<std::int8_t, Board::kPointCount> points{};
    std::array<std::int8_t, 2> bar{};  // 0 the mover, 1 the opponent
    std::array<std::int8_t, 2> off{};

    // The board's side to move as the mover.
    static MoverPosition FromBoard(const Board& board);

    // The position seen by the opponent.
    MoverPosition Turned() const;

    // The board with this position, the mover being player 1 when `moverIsPlayer1`;
    // the mover is the side to move.
    Board ToBoard(bool moverIsPlayer1) const;

    // The index on a Board of the mover's point `index` (and back: the map is its own
    // inverse).
    static int BoardIndex(int index, bool moverIsPlayer1) {
        return moverIsPlayer1 ? index : Board::kPointCount - 1 - index;
    }

    bool operator==(const MoverPosition&) const = default;
};

// Searches hash and compare the position as plain bytes.
static_assert(sizeof(MoverPosition) == Board::kPointCount + 4);

}  // namespace bg
