// Positions and dice for the strong player's tests: seeded random positions
// (TestBoards.h) with either side to move, and dice as the game passes them (a roll,
// a double's four values, or what is left of either).
#pragma once

#include <random>
#include <vector>

#include "TestBoards.h"

namespace bg {

inline Board RandomPositionEitherSide(std::mt19937& rng) {
    Board board = RandomPosition(rng);
    board.player1Turn = rng() % 2 == 0;
    return board;
}

inline std::vector<int> RandomGameDice(std::mt19937& rng) {
    const int a = static_cast<int>(rng() % 6) + 1;
    const int b = static_cast<int>(rng() % 6) + 1;
    if (a == b) {
        return std::vector<int>(1 + rng() % 4, a);
    }
    return rng() % 4 == 0 ? std::vector<int>{a} : std::vector<int>{a, b};
}

}  // namespace bg
