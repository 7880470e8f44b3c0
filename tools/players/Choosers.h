// The players of the tool levels (see Level.h) that the rules and the strong player
// do not provide: a random mover and a race heuristic.
#pragma once

#include <cstdint>
#include <random>

#include "rules/MoveChooser.h"

namespace bg {

class RandomChooser : public MoveChooser {
public:
    explicit RandomChooser(std::uint64_t seed) : rng_(seed) {}

    std::size_t Choose(const Board&, const std::vector<int>&,
                       const std::vector<Move>& moves) override {
        return static_cast<std::size_t>(rng_() % moves.size());
    }

private:
    std::mt19937_64 rng_;
};

class RaceChooser : public MoveChooser {
public:
    std::size_t Choose(const Board& board, const std::vector<int>& dice,
                       const std::vector<Move>& moves) override;
};

}  // namespace bg
