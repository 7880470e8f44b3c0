/*
 * Produces training positions by self-play, labels them by search and fits the networks to the
 * labels. Collect returns positions whose chances are all 0, Label overwrites those chances in
 * place, and FitEpoch and Loss then take them as targets, so labelling has to come before fitting.
 * Collect and Label run in parallel, with each task writing only to its own elements. Fitting is
 * sequential, because every step changes the weights the next position may be evaluated with.
 */
#include "Refinement.h"

#include <algorithm>
#include <numeric>
#include <random>

#include "NetworkStep.h"
#include "ParallelFor.h"
#include "rules/strong/WholeTurns.h"

namespace bg {

namespace {

const OutcomeValues kPlayValues = OutcomeValues::Points(1);
// Bounds a game that does not finish; the positions seen up to then are still returned.
constexpr int kMaxTurns = 5000;

// Mixes all bits of the input, so neighbouring numbers such as game 0 and game 1 give unrelated
// seeds.
std::uint64_t SplitMix(std::uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

// A double is played as four dice: 3 and 3 become {3, 3, 3, 3}, while 6 and 1 stay {6, 1}.
WholeTurns::Dice RollOf(int a, int b) {
    return WholeTurns::Dice::From(a == b ? std::vector<int>{a, a, a, a} : std::vector<int>{a, b});
}

// Must match the order of the networks, contact first and race second, which RunFit checks.
std::size_t PhaseIndex(const MoverPosition& position) {
    return Evaluator::IsRace(position) ? 1 : 0;
}

std::array<float, Network::kMaxOutputs> Target(const LabelledPosition& p) {
    return {p.chances[0], p.chances[1], p.chances[2], p.chances[3], p.chances[4]};
}

// One self-play game's positions before each roll that the database does not hold.
std::vector<LabelledPosition> PlayGame(const Evaluator& evaluator, std::uint64_t seed,
                                       double explore) {
    // One generator supplies both the dice and the exploration, so the seed and the evaluator
    // together determine the whole game.
    std::mt19937_64 rng(seed);
    const auto die = [&rng] { return static_cast<int>(rng() % 6) + 1; };
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    int first = 0;
    int second = 0;
    // Equal dice are thrown again: the higher die decides who starts, and the opening roll is
    // never a double.
    while (first == second) {
        first = die();
        second = die();
    }
    Board board;
    board.player1Turn = first > second;
    bool player1 = board.player1Turn;
    MoverPosition position = MoverPosition::FromBoard(board);
    WholeTurns::Dice dice = RollOf(first, second);
    WholeTurns turns;
    std::vector<LabelledPosition> seen;
    for (int turn = 0; turn < kMaxTurns; ++turn) {
        // Turn 0 is left out because its dice are already known and cannot be a double, whereas a
        // label averages over all rolls. Without a database every later position is kept.
        if (turn > 0 &&
            (evaluator.BearOff() == nullptr || !evaluator.BearOff()->Covers(position))) {
            seen.push_back({position, {}});
        }
        const std::vector<WholeTurns::Final>& finals = turns.List(position, dice, player1);
        std::size_t chosen = 0;
        // The draw is below 1, so explore 0 never plays at random and 1 always does; 0.1 does so
        // on about one turn in ten. Both branches rely on List giving at least one final position.
        if (unit(rng) < explore) {
            chosen = static_cast<std::size_t>(rng() % finals.size());
        } else {
            double best = 0.0;
            for (std::size_t i = 0; i < finals.size(); ++i) {
                const double equity = kPlayValues.Equity(evaluator.AfterTurn(finals[i].position));
                // The test for i == 0 makes the first candidate count even when its equity is
                // negative. Ties keep the earlier one: -0.4, -0.2, -0.2 chooses index 1.
                if (i == 0 || equity > best) {
                    best = equity;
                    chosen = i;
                }
            }
        }
        const MoverPosition final = finals[chosen].position;
        // Tested before the position is turned, while index 0 still stands for the player who has
        // just moved.
        if (final.off[0] == Board::kCheckersPerSide) {
            break;
        }
        // The position is always seen from the side to move, so it and player1 have to change
        // together.
        position = final.Turned();
        player1 = !player1;
        dice = RollOf(die(), die());
    }
    return seen;
}

}  // namespace

std::vector<LabelledPosition> Refinement::Collect(const Evaluator& evaluator, std::uint64_t games,
                                                  std::uint64_t seed, double explore, int threads) {
    std::vector<std::vector<LabelledPosition>> perGame(games);
    ParallelFor(games, threads, [&](std::uint64_t g) {
        // The seed depends on the run's seed and the game number, not on the thread. A plain sum
        // would let game 1 of seed 1 repeat game 0 of seed 2.
        perGame[g] = PlayGame(evaluator, SplitMix(seed ^ SplitMix(g)), explore);
    });
    // Joined in game order, so the result is the same for any number of threads.
    std::vector<LabelledPosition> all;
    for (const auto& game : perGame) {
        all.insert(all.end(), game.begin(), game.end());
    }
    return all;
}

void Refinement::Label(const Evaluator& evaluator, std::vector<LabelledPosition>& positions,
                       const StrongSearch::Settings& settings, int threads) {
    constexpr std::uint64_t kBatch = 64;  // positions per task, one search each
    // Rounds up: 130 positions make 3 batches of 64, 64 and 2, and an empty set makes none.
    const std::uint64_t batches = (positions.size() + kBatch - 1) / kBatch;
    ParallelFor(batches, threads, [&](std::uint64_t batch) {
        // Start and Step change the search, so each task owns one and reuses it for its whole
        // batch.
        StrongSearch search(settings);
        const std::size_t end = std::min<std::size_t>(positions.size(), (batch + 1) * kBatch);
        for (std::size_t i = batch * kBatch; i < end; ++i) {
            LabelledPosition& p = positions[i];
            GameOutcomes sum{0.0, 0.0, 0.0, 0.0, 0.0};
            for (int a = 1; a <= 6; ++a) {
                // Starting at a visits each of the 21 distinct rolls once. The 6 doubles weigh
                // 1/36 and the 15 others 2/36, together 36/36, so the sum is a proper average.
                for (int b = a; b <= 6; ++b) {
                    search.Start(evaluator, p.position, RollOf(a, b), true, kPlayValues);
                    while (!search.Step()) {
                    }
                    const GameOutcomes& c = search.ChosenChances();
                    const double w = (a == b ? 1.0 : 2.0) / 36.0;
                    sum.win += w * c.win;
                    sum.winGammon += w * c.winGammon;
                    sum.winBackgammon += w * c.winBackgammon;
                    sum.loseGammon += w * c.loseGammon;
                    sum.loseBackgammon += w * c.loseBackgammon;
                }
            }
            p.Set(sum);
        }
    });
}

double Refinement::FitEpoch(std::vector<Network>& networks,
                            const std::vector<LabelledPosition>& positions, float alpha,
                            std::uint64_t seed) {
    std::vector<std::size_t> order(positions.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // Positions of one game lie next to each other in the set; shuffling spreads them over the
    // epoch.
    std::shuffle(order.begin(), order.end(), std::mt19937_64(seed));
    ActiveInputs inputs;
    std::array<float, Network::kMaxHidden> hidden{};
    std::array<float, Network::kMaxOutputs> outputs{};
    double loss = 0.0;
    for (const std::size_t i : order) {
        const LabelledPosition& p = positions[i];
        Network& network = networks[PhaseIndex(p.position)];
        network.Encode(p.position, inputs);
        network.Forward(inputs, hidden.data(), outputs.data());
        // The loss is taken before the step, so it shows how the network did on this position
        // before learning from it in this epoch. The step then uses the same Forward results,
        // which its own update makes stale.
        loss += CrossEntropy(network.OutputCount(), outputs.data(), Target(p));
        StepTowards(network, inputs, hidden.data(), outputs.data(), Target(p), alpha, nullptr);
    }
    // An empty set gives 0 rather than 0 / 0.
    return positions.empty() ? 0.0 : loss / static_cast<double>(positions.size());
}

// Follows the same path as FitEpoch but without the step, in the order given, so its mean is on
// the same scale and the networks stay unchanged.
double Refinement::Loss(const std::vector<Network>& networks,
                        const std::vector<LabelledPosition>& positions) {
    ActiveInputs inputs;
    std::array<float, Network::kMaxHidden> hidden{};
    std::array<float, Network::kMaxOutputs> outputs{};
    double loss = 0.0;
    for (const LabelledPosition& p : positions) {
        const Network& network = networks[PhaseIndex(p.position)];
        network.Encode(p.position, inputs);
        network.Forward(inputs, hidden.data(), outputs.data());
        loss += CrossEntropy(network.OutputCount(), outputs.data(), Target(p));
    }
    return positions.empty() ? 0.0 : loss / static_cast<double>(positions.size());
}

}  // namespace bg
