// TdTrainer: teaches the strong player's networks by self-play with TD(0).
//
// Two networks of the Outcomes kind share the work: one for contact positions, one
// for the race. Both sides play every turn the play the networks rate best (by the
// points of a game without the cube, so gammons count), and the estimate for the
// position before the turn, the roll not yet known, is moved towards the chances of
// that play: the sample of one roll of what the position is worth. Where the bear-off
// database holds a position it is exact, and only positions outside it are learned.
//
// Game g's dice come from the training seed and g alone. On one thread the games are
// played in order on the networks themselves, so the seed, the settings and the number
// of games fix the weights bit for bit, and a run resumed from its saved file equals
// one run straight through. On several threads each plays on its own copies and
// exchanges its changes with the shared networks every few turns (SharedWeights): as
// fast as the threads, but the order of the exchanges, and so the weights, vary from
// run to run.
#pragma once

#include <cstdint>
#include <vector>

#include "rules/strong/BearOffDatabase.h"
#include "rules/strong/Network.h"

namespace bg {

class TdTrainer {
public:
    struct Settings {
        float alpha = 0.02f;  // step size
        int threads = 1;
    };

    // A contact network of `contactHidden` units and a race network of `raceHidden`
    // with small random weights from `seed`, which they keep as their training seed.
    static std::vector<Network> Initial(int contactHidden, int raceHidden, std::uint64_t seed);

    explicit TdTrainer(Settings settings) : settings_(settings) {}

    // Trains `games` more games on `networks` (as Initial makes them), continuing from
    // their trainedGames with their trainingSeed; `bearOff` may be null.
    void Train(std::vector<Network>& networks, const BearOffDatabase* bearOff,
               std::uint64_t games) const;

private:
    Settings settings_;
};

}  // namespace bg
