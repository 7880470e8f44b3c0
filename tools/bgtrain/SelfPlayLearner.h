// SelfPlayLearner: one TD(0) training game (see TdTrainer): the networks play both
// sides, each turn the play whose final position they rate best for the mover.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <vector>

#include "SharedWeights.h"
#include "rules/strong/BearOffDatabase.h"
#include "rules/strong/Network.h"
#include "rules/strong/WholeTurns.h"

namespace bg {

class SelfPlayLearner {
public:
    // A game longer than this is stuck; it ends without a result to learn from.
    static constexpr int kMaxTurns = 5000;

    // Turns between two exchanges with the shared weights.
    static constexpr int kExchangeTurns = 4;

    // `networks`: the contact network, then the race network (Outcomes kind).
    SelfPlayLearner(float alpha, const BearOffDatabase* bearOff)
        : alpha_(alpha), bearOff_(bearOff) {}

    // Plays game `seed`, changing `networks` as it learns. With `shared` (one per
    // network), the networks are this thread's copies: their changes go to `shared`
    // every kExchangeTurns turns and at the end of the game, and the copies are
    // refreshed from it.
    void PlayGame(std::vector<Network>& networks, std::uint64_t seed,
                  std::deque<SharedWeights>* shared = nullptr);

private:
    // The mover's chances in `position` (mover to roll, not over): the database's, or
    // the network's of its phase.
    GameOutcomes Chances(const std::vector<Network>& networks, const MoverPosition& position);

    float alpha_;
    const BearOffDatabase* bearOff_;
    WholeTurns turns_;
    std::array<std::vector<float>, 2> changes_;  // per network, since the last exchange
    std::array<float, Network::kMaxHidden> hidden_{};
};

}  // namespace bg
