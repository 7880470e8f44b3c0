// SelfPlayCorpus: positions from seeded games in which the computer plays both sides
// (NormalComputer), for tests and benchmarks of the computer player.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <random>
#include <vector>

#include "rules/Board.h"

namespace bg {

class SelfPlayCorpus {
public:
    struct Decision {
        Board board;              // player 2 to move
        std::vector<int> dice;    // the values still to play
        std::vector<Move> moves;  // board.GetValidMoves(dice), not empty
    };

    // Player-2 decisions from seeded self-play, in the order they arise, until
    // `count` are collected.
    static std::vector<Decision> Collect(std::uint32_t seed, std::size_t count);

    // One die from the generator, 1..6, the same on every platform.
    static int RollDie(std::mt19937& rng);

    // The roll as GetValidMoves takes it: a double becomes four equal values.
    static std::vector<int> Roll(std::mt19937& rng);

    using Chooser = std::function<std::size_t(const Board& board, const std::vector<int>& dice,
                                              const std::vector<Move>& moves)>;

    // Plays one seeded game from the starting position: `choose` picks the index of
    // each move (it sees the dice still to play) and `afterMove` sees the board after
    // it. Returns the number of turns played.
    static int PlayGame(std::mt19937& rng, const Chooser& choose,
                        const std::function<void(const Board&)>& afterMove);
};

}  // namespace bg
