// MatchDuel: whole seeded matches with the cube between two levels, the levels
// changing seats every match.
//
// Matches 2k and 2k + 1 begin with the same dice (seeded from the duel's seed and k),
// the first with the first level as player 1, the second with the levels swapped; once
// the cube or the games differ the dice follow on from the same stream. Each game is an
// opening roll and turns under the standard move rule; before each throw but the
// opening one, the player on roll may double when the rules allow it, and the other
// takes or passes. Matches are spread over threads; the result does not depend on how
// many.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "Level.h"
#include "MatchPlayers.h"
#include "rules/match/MatchRecord.h"

namespace bg {

class MatchDuel {
public:
    // A game that long is stuck (both sides shut out); the match counts for neither.
    static constexpr int kMaxTurns = 5000;

    struct Result {
        std::array<std::uint64_t, 2> wins{};  // index 0 the first level, 1 the second
        std::uint64_t unfinished = 0;
        std::uint64_t games = 0;    // games played in the finished matches
        std::uint64_t doubles = 0;  // doubles offered in them
        std::uint64_t passes = 0;   // of which passed
    };

    struct Played {
        MatchRecord record;
        int winner = -1;  // 0 player 1, 1 player 2, -1 when a game got stuck
    };

    // Match `index` of a duel seeded `seed`, to `length` points.
    static Played PlayMatch(CubePlayer& player1, CubePlayer& player2, int length,
                            std::uint64_t seed, std::uint64_t index);

    static Result Run(Level first, Level second, const Evaluators& evaluators, int length,
                      std::uint64_t matches, std::uint64_t seed, int threads);
};

}  // namespace bg
