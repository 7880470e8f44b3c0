// Seats: the duels change seats every game or match, so that neither level gains from
// being player 1; seat 0 is player 1, the first level's seat unless swapped.
#pragma once

#include <cstdint>

namespace bg {

// Whether the second level sits in seat 0 for the game or match `index`.
inline bool SeatsSwapped(std::uint64_t index) {
    return index % 2 == 1;
}

// The level (0 the first, 1 the second) in `seat`; a negative seat (no winner) stays.
inline int LevelInSeat(int seat, bool swapped) {
    return swapped && seat >= 0 ? 1 - seat : seat;
}

}  // namespace bg
