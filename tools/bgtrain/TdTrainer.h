// TdTrainer: teaches the strong player's network by self-play with TD(lambda).
//
// The network plays both sides, choosing every turn by its own rating of the final
// positions (no look-ahead). After each turn its estimate for the position before the
// turn is moved towards its estimate after it (and, at the end, towards the result),
// with eligibility traces decaying by lambda over the game. Both sides' positions are
// learned from: estimates are turned into player 1's chance so that they chain.
//
// In `computerPercent` games of every 100 the rules' computer plays one side instead
// (which, the game's seed says). Then only the network's own turns are learned from,
// each estimate moved towards the one at its next turn, after the computer's reply: the
// network learns its chance against the computer, which its look-ahead asks for (every
// position the look-ahead rates has the strong player to move). The computer's
// positions are left out, since the network could not tell them from its own.
//
// Game g's dice come from the training seed and g alone. On one thread the games are
// played in order on the network itself, so the seed, the settings and the number of
// games fix the weights bit for bit, and a run resumed from its saved file equals one
// run straight through. On several threads each plays on its own copy and exchanges
// its changes with the shared network every few turns (SharedWeights): as fast as the
// threads, but the order of the exchanges, and so the weights, vary from run to run.
#pragma once

#include <cstdint>

#include "rules/strong/Network.h"

namespace bg {

class TdTrainer {
public:
    struct Settings {
        float alpha = 0.1f;   // step size
        float lambda = 0.7f;  // trace decay per turn
        int threads = 1;
        int computerPercent = 0;  // games of every 100 against the rules' computer
    };

    // A network of `hiddenCount` units with small random weights from `seed`, which it
    // keeps as its training seed.
    static Network Initial(int hiddenCount, std::uint64_t seed);

    explicit TdTrainer(Settings settings) : settings_(settings) {}

    // Trains `games` more games on `network`, continuing from network.trainedGames
    // with network.trainingSeed.
    void Train(Network& network, std::uint64_t games) const;

private:
    Settings settings_;
};

}  // namespace bg
