/*
 * Blends two estimates of the mover's chances into one: the evaluator's direct answer before the
 * roll, and a look one roll ahead. The look ahead lists the final positions of each distinct roll,
 * rates them through Evaluator::AfterTurn and adds up the chances of the best one, weighted by how
 * often the roll comes up. The outcome values serve to rank the plays; what is averaged and
 * returned is chances, not equity.
 */
#include "rules/strong/CubeChances.h"

#include <vector>

#include "rules/strong/WholeTurns.h"

namespace bg {

namespace {

GameOutcomes Mean(const GameOutcomes& a, const GameOutcomes& b) {
    return {(a.win + b.win) / 2, (a.winGammon + b.winGammon) / 2,
            (a.winBackgammon + b.winBackgammon) / 2, (a.loseGammon + b.loseGammon) / 2,
            (a.loseBackgammon + b.loseBackgammon) / 2};
}

// The chances after the best play of each of the 21 rolls, weighted 2 for non-doubles.
GameOutcomes AfterEachRoll(const Evaluator& evaluator, const MoverPosition& start,
                           const OutcomeValues& values) {
    constexpr double kRolls = 36.0;
    WholeTurns turns;
    GameOutcomes sum{0.0, 0.0, 0.0, 0.0, 0.0};
    for (int a = 1; a <= 6; ++a) {
        for (int b = a; b <= 6; ++b) {
            const WholeTurns::Dice dice = WholeTurns::Dice::From(
                a == b ? std::vector<int>{a, a, a, a} : std::vector<int>{a, b});
            GameOutcomes best{};
            double bestEquity = 0.0;
            bool any = false;
            for (const WholeTurns::Final& final : turns.List(start, dice, true)) {
                const GameOutcomes chances = evaluator.AfterTurn(final.position);
                const double equity = values.Equity(chances);
                // The flag lets the first play in whatever its equity. Comparing with the initial
                // 0.0 alone would drop every play of a losing position whose equities are all
                // negative and leave `best` at zero chances.
                if (!any || equity > bestEquity) {
                    best = chances;
                    bestEquity = equity;
                    any = true;
                }
            }
            // Six doubles at 1/36 and fifteen other rolls at 2/36 add up to 1, so the sum needs no
            // further scaling.
            const double weight = (a == b ? 1.0 : 2.0) / kRolls;
            sum.win += weight * best.win;
            sum.winGammon += weight * best.winGammon;
            sum.winBackgammon += weight * best.winBackgammon;
            sum.loseGammon += weight * best.loseGammon;
            sum.loseBackgammon += weight * best.loseBackgammon;
        }
    }
    return sum;
}

}  // namespace

GameOutcomes CubeChances(const Evaluator& evaluator, const Board& board,
                         const OutcomeValues& values) {
    const MoverPosition start = MoverPosition::FromBoard(board);
    return Mean(evaluator.Evaluate(start), AfterEachRoll(evaluator, start, values));
}

}  // namespace bg
