// SelfPlay: whole games in which the computer plays both sides, with seeded dice.
//
// The computer (NormalComputer) plays either side. Each game starts with an
// opening roll (one die each, the higher starts and plays both values); a double is played as four
// values.
#pragma once

#include <cstdint>
#include <ostream>
#include <random>
#include <vector>

#include "rules/Board.h"
#include "rules/NormalComputer.h"

namespace bg {

class SelfPlay {
public:
    SelfPlay(std::uint32_t seed, std::ostream& out, bool quiet);

    // Plays one game and prints it (or its summary line when quiet).
    void PlayGame(int gameNumber);

private:
    // A stuck game (both sides unable to move for this long) is ended as a draw.
    static constexpr int kMaxTurns = 5000;

    int RollDie();
    std::vector<int> Roll();
    void PrintBoard(const Board& board);
    static std::string Describe(const Move& move);

    std::mt19937 rng_;
    NormalComputer computer_;
    std::ostream& out_;
    bool quiet_;
};

}  // namespace bg
