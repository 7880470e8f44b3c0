// Judge: how much two levels err per decision, as a deeper search rates them.
//
// The two levels play the games of a duel (Duel::PlayGame, seats changing every game);
// every game is recorded and each side's turns with a choice are reviewed with the
// judge's search settings over the current evaluator (MatchReview). The judge shares
// the current evaluator's networks, so it leans towards the levels that use them.
#pragma once

#include <array>
#include <cstdint>

#include "Level.h"
#include "rules/strong/StrongSearch.h"

namespace bg {

class Judge {
public:
    struct Result {
        std::array<std::uint64_t, 2> decisions{};  // index 0 the first level, 1 the second
        std::array<double, 2> error{};             // summed over the decisions
    };

    static Result Run(Level first, Level second, const Evaluators& evaluators,
                      const StrongSearch::Settings& judge, std::uint64_t games, std::uint64_t seed,
                      int threads);
};

}  // namespace bg
