/*
 * Plays duel games on several threads, has both sides of each recorded game reviewed, and totals
 * decisions and errors per level. Each game writes only to its own slot in a vector sized
 * beforehand, so the workers need no lock. The slots are added up in index order once all threads
 * have ended, which keeps the floating-point sums the same for any thread count.
 */
#include "Judge.h"

#include <vector>

#include "Duel.h"
#include "ParallelFor.h"
#include "Seats.h"
#include "Seeds.h"
#include "rules/strong/MatchReview.h"

namespace bg {

Judge::Result Judge::Run(Level first, Level second, const Evaluators& evaluators,
                         const StrongSearch::Settings& judge, std::uint64_t games,
                         std::uint64_t seed, int threads) {
    std::vector<Result> perGame(games);
    ParallelFor(games, threads, [&](std::uint64_t g) {
        const bool swapped = SeatsSwapped(g);
        // The second chooser's seed is mixed once more, so two random levels do not draw the same
        // stream.
        const std::uint64_t moverSeed = SplitMix(seed + g);
        auto a = MakeChooser(first, evaluators, moverSeed);
        auto b = MakeChooser(second, evaluators, SplitMix(moverSeed));
        MatchRecord record;
        GameRecord& game = record.games.emplace_back();
        Duel::PlayGame(swapped ? *b : *a, swapped ? *a : *b, seed, g, &game);
        for (int side = 0; side < 2; ++side) {
            // In game 1 the seats are swapped, so side 0 counts for level 1.
            const auto level = static_cast<std::size_t>(LevelInSeat(side, swapped));
            const SideReview review = MatchReview::Review(record, *evaluators.current, side, judge);
            perGame[g].decisions[level] += review.decisions.size();
            for (const ReviewedDecision& decision : review.decisions) {
                perGame[g].error[level] += decision.error;
            }
        }
    });
    Result result;
    for (const Result& game : perGame) {
        for (std::size_t level = 0; level < 2; ++level) {
            result.decisions[level] += game.decisions[level];
            result.error[level] += game.error[level];
        }
    }
    return result;
}

}  // namespace bg
