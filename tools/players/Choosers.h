// The players of each Level (see Level.h).
#pragma once

#include <cstdint>
#include <memory>
#include <random>

#include "MoveChooser.h"
#include "rules/strong/MoverPosition.h"
#include "rules/strong/StrongPlayer.h"
#include "rules/strong/WholeTurns.h"

namespace bg {

// The board seen from the other side: player 1's checkers become player 2's.
Board Mirrored(const Board& board);

// The rules' computer for whichever side is to move: it plays player 2, so player 1's
// move is chosen on the mirrored board and found again in `moves`.
// The final position of a whole turn `chooser` plays for the mover of `start` (player 1
// when `moverIsPlayer1`), one listed move at a time, still seen by that mover.
MoverPosition PlayTurn(MoveChooser& chooser, const MoverPosition& start,
                       const WholeTurns::Dice& dice, bool moverIsPlayer1);

class NormalChooser : public MoveChooser {
public:
    std::size_t Choose(const Board& board, const std::vector<int>& dice,
                       const std::vector<Move>& moves) override;
};

class StrongChooser : public MoveChooser {
public:
    StrongChooser(std::shared_ptr<const Network> network, StrongSearch::Settings settings)
        : player_(std::move(network), settings) {}

    std::size_t Choose(const Board& board, const std::vector<int>& dice,
                       const std::vector<Move>& moves) override {
        return player_.SelectMoveIndex(board, dice, moves);
    }

private:
    StrongPlayer player_;
};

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
