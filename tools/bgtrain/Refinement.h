// Refinement: supervised training of the networks towards what a deeper look says.
//
// Positions come from games the evaluator plays against itself (each turn the play
// it rates best by the points of a game, now and then a play at random so that the
// positions a search meets are seen too), leaving out those the bear-off database
// holds. Each is labelled with its chances before the roll as the search sees them:
// for each of the 21 rolls, the chances of the turn the search chooses (at ply 1: the
// opponent's best reply to each candidate averaged over its rolls), weighted by the
// roll's chance. The networks are then fitted to the labels by plain gradient steps
// over the positions in a seeded order, epoch after epoch.
//
// Collecting and labelling give the same result on any number of threads; fitting runs
// on one thread, so the seed, the settings and the positions fix the weights.
#pragma once

#include <cstdint>
#include <vector>

#include "PositionSet.h"
#include "rules/strong/Evaluator.h"
#include "rules/strong/StrongSearch.h"

namespace bg {

class Refinement {
public:
    // The positions of `games` self-play games (game g from `seed` and g), in the order
    // of the games; a turn is played at random with chance `explore`.
    static std::vector<LabelledPosition> Collect(const Evaluator& evaluator, std::uint64_t games,
                                                 std::uint64_t seed, double explore, int threads);

    // Sets the chances of every position as `settings` see them.
    static void Label(const Evaluator& evaluator, std::vector<LabelledPosition>& positions,
                      const StrongSearch::Settings& settings, int threads);

    // One epoch over `positions` in an order from `seed`: a step of `alpha` towards
    // each label for the network of its phase (networks: contact, then race). Returns
    // the mean cross-entropy before each step.
    static double FitEpoch(std::vector<Network>& networks,
                           const std::vector<LabelledPosition>& positions, float alpha,
                           std::uint64_t seed);

    // The mean cross-entropy of the networks on `positions`, without changing them.
    static double Loss(const std::vector<Network>& networks,
                       const std::vector<LabelledPosition>& positions);
};

}  // namespace bg
