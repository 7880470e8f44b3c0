// Duel: whole seeded games between two levels, the levels changing seats every game.
//
// Games 2k and 2k + 1 are played with the same dice (seeded from the duel's seed and
// k), the first with the first level as player 1, the second with the levels swapped:
// each level starts as often as the other, and luck in the dice counts for both. A game
// is an opening roll (one die each until they differ; the higher starts with both
// values) and turns until one side has borne off fifteen checkers; a double is played
// as four values. Games are spread over threads; the result does not depend on how
// many.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "Level.h"
#include "rules/match/GameResult.h"
#include "rules/match/MatchRecord.h"

namespace bg {

class Duel {
public:
    // A game that long is stuck (both sides shut out); it counts for neither side.
    static constexpr int kMaxTurns = 5000;

    struct Result {
        std::array<std::uint64_t, 2> wins{};  // index 0 the first level, 1 the second
        // Of those wins, the gammons (backgammons not included) and the backgammons.
        std::array<std::uint64_t, 2> gammons{};
        std::array<std::uint64_t, 2> backgammons{};
        std::uint64_t unfinished = 0;
    };

    struct GameEnd {
        int winner = -1;  // 0 player 1, 1 player 2, -1 when the game is stuck
        GameEnding ending = GameEnding::Single;
    };

    // Game `index` of the duel's dice; with `record`, its throws and moves are added to
    // it, and its result.
    static GameEnd PlayGame(MoveChooser& player1, MoveChooser& player2, std::uint64_t seed,
                            std::uint64_t index, GameRecord* record = nullptr);

    static Result Run(Level first, Level second, const Evaluators& evaluators, std::uint64_t games,
                      std::uint64_t seed, int threads);
    // The same, each level with evaluators of its own (two networks at one level).
    static Result Run(Level first, Level second, const Evaluators& firstEvaluators,
                      const Evaluators& secondEvaluators, std::uint64_t games, std::uint64_t seed,
                      int threads);
};

// The 95% Wilson score interval of a share of `wins` in `games`.
std::array<double, 2> WilsonInterval95(std::uint64_t wins, std::uint64_t games);

}  // namespace bg
