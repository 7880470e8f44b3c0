/*
 * Plays one game of self-play and trains the networks while it runs. Each turn, PlayGame lists the
 * whole turns the roll allows, rates each final position through Chances, and moves the estimate
 * for the position before the roll towards the best rating. The weights may therefore differ from
 * one turn to the next. The index 0 for contact and 1 for race runs through the networks, the
 * changes and the shared weights alike.
 */
#include "SelfPlayLearner.h"

#include <algorithm>
#include <random>

#include "NetworkStep.h"
#include "rules/strong/Evaluator.h"

namespace bg {

namespace {

// The networks choose by the points of a game without the cube, so that they learn
// to win gammons and save them.
const OutcomeValues kTrainingValues = OutcomeValues::Points(1);

// Takes the remainder of the engine's raw output, which the C++ standard fixes, so a seed gives
// the same dice with any library.
int RollDie(std::mt19937_64& rng) {
    return static_cast<int>(rng() % 6) + 1;
}

// A double is played four times, so 3-3 becomes {3, 3, 3, 3}.
WholeTurns::Dice Roll(std::mt19937_64& rng) {
    const int a = RollDie(rng);
    const int b = RollDie(rng);
    return WholeTurns::Dice::From(a == b ? std::vector<int>{a, a, a, a} : std::vector<int>{a, b});
}

std::size_t PhaseIndex(const MoverPosition& position) {
    return Evaluator::IsRace(position) ? 1 : 0;
}

std::array<float, Network::kMaxOutputs> Targets(const GameOutcomes& chances) {
    return {static_cast<float>(chances.win), static_cast<float>(chances.winGammon),
            static_cast<float>(chances.winBackgammon), static_cast<float>(chances.loseGammon),
            static_cast<float>(chances.loseBackgammon)};
}

}  // namespace

GameOutcomes SelfPlayLearner::Chances(const std::vector<Network>& networks,
                                      const MoverPosition& position) {
    // The null test must come first, as training may run without a database.
    if (bearOff_ != nullptr && bearOff_->Covers(position)) {
        return bearOff_->Outcomes(position);
    }
    return networks[PhaseIndex(position)].Evaluate(position);
}

void SelfPlayLearner::PlayGame(std::vector<Network>& networks, std::uint64_t seed,
                               std::deque<SharedWeights>* shared) {
    std::mt19937_64 rng(seed);
    // The changes must have one zeroed entry per parameter before StepTowards is handed a pointer
    // to them. Without sharing they stay unused.
    if (shared != nullptr) {
        for (std::size_t n = 0; n < networks.size(); ++n) {
            changes_[n].assign(networks[n].Parameters().size(), 0.0f);
            (*shared)[n].CopyTo(networks[n]);
        }
    }
    int first = 0;
    int second = 0;
    // Equal dice are thrown again, so the opening roll is never a double. With 5 and 2 player 1
    // starts and plays both.
    while (first == second) {
        first = RollDie(rng);
        second = RollDie(rng);
    }
    Board start;
    start.player1Turn = first > second;
    bool player1 = start.player1Turn;
    MoverPosition position = MoverPosition::FromBoard(start);
    WholeTurns::Dice dice = WholeTurns::Dice::From({first, second});

    ActiveInputs inputs;
    std::array<float, Network::kMaxOutputs> outputs{};
    for (int turn = 0; turn < kMaxTurns; ++turn) {
        // The play the networks rate best; its chances are what the position before
        // the roll is worth with this roll.
        const std::vector<WholeTurns::Final>& finals = turns_.List(position, dice, player1);
        std::size_t best = 0;
        GameOutcomes bestChances;
        double bestEquity = 0.0;
        for (std::size_t i = 0; i < finals.size(); ++i) {
            const MoverPosition& final = finals[i].position;
            // A finished game has an exact value. Otherwise the opponent rolls next, so the
            // position is turned to its view and the chances are flipped back to the mover's.
            const GameOutcomes chances = final.off[0] == Board::kCheckersPerSide
                                             ? Evaluator::Won(final)
                                             : Chances(networks, final.Turned()).Flipped();
            const double equity = kTrainingValues.Equity(chances);
            // The first play is taken even when its equity is negative; after that only a strictly
            // better one replaces it, so ties keep the earliest.
            if (i == 0 || equity > bestEquity) {
                best = i;
                bestEquity = equity;
                bestChances = chances;
            }
        }
        if (bearOff_ == nullptr || !bearOff_->Covers(position)) {
            const std::size_t phase = PhaseIndex(position);
            Network& network = networks[phase];
            network.Encode(position, inputs);
            network.Forward(inputs, hidden_.data(), outputs.data());
            StepTowards(network, inputs, hidden_.data(), outputs.data(), Targets(bestChances),
                        alpha_, shared != nullptr ? changes_[phase].data() : nullptr);
            // Exchanges fall after turns 4, 8, 12 and so on. If the database covers the position
            // on such a turn, the changes wait for a later exchange.
            if (shared != nullptr && (turn + 1) % kExchangeTurns == 0) {
                for (std::size_t n = 0; n < networks.size(); ++n) {
                    (*shared)[n].Exchange(changes_[n], networks[n]);
                }
            }
        }
        const MoverPosition final = finals[best].position;
        // Tested after the step, so the winning turn is learned from too.
        if (final.off[0] == Board::kCheckersPerSide) {
            break;
        }
        position = final.Turned();
        player1 = !player1;
        dice = Roll(rng);
    }
    // Hands over what is left since the last exchange; the next game would zero it.
    if (shared != nullptr) {
        for (std::size_t n = 0; n < networks.size(); ++n) {
            (*shared)[n].Exchange(changes_[n], networks[n]);
        }
    }
}

}  // namespace bg
