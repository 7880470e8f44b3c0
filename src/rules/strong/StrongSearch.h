// StrongSearch: the strong player's choice of a whole turn, in slices of bounded work.
//
// Every final position the dice allow (WholeTurns, in list order; under the standard
// move rule of match play only those it allows) is rated by the mover's equity: the
// worth, under the mover's OutcomeValues, of the Evaluator's chances once the opponent
// is to roll (or of the game's end, once the mover has borne off all fifteen). That is
// ply 0. At ply 1 the best few (at most `candidates`, none more than `margin` times
// the span from a single loss to a single win below the best) are rated again as the
// average over the opponent's 21 rolls of the equity after the opponent's best reply
// (by ply 0: the one worst for the mover). At ply 2 the best few of those (at most
// `deepCandidates`, within `deepMargin`, and as many as `deepBudget` affords) are
// rated once more: after each of the opponent's replies, the average over the mover's
// own 21 rolls of its best turn by ply 0. The first of the best wins ties, so the
// choice follows the list's order. The work depends on the position and the settings
// alone, never on the clock, so a choice is the same on every machine.
//
// The first slice lists and rates the turns; each further one plays one opponent roll
// against one candidate, or at ply 2 finds the opponent's reply or plays one of the
// mover's own rolls after it. Nothing is allocated once the search has run a few times.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "rules/GameOutcomes.h"
#include "rules/match/StandardMoves.h"
#include "rules/strong/Evaluator.h"
#include "rules/strong/WholeTurns.h"

namespace bg {

class StrongSearch {
public:
    struct Settings {
        int plies = 1;  // 0, 1 or 2
        int candidates = 8;
        float margin = 0.3f;
        int deepCandidates = 0;
        float deepMargin = 0.1f;
        // Evaluations ply 2 may take (0: no bound). From the positions ply 1 met per
        // candidate and roll, ply 2 is given as many candidates as the bound allows,
        // and none when that is fewer than two; should it still take more, ply 1
        // decides.
        int deepBudget = 0;
    };

    // The game's levels, and the first strong player's search (ply 1 over the best
    // eight within 0.3), kept to measure new evaluators against.
    static Settings ForStrong();
    static Settings ForExpert();
    static Settings ForBaseline() { return {1, 8, 0.3f, 0, 0.0f, 0}; }
    // The deepest search the tools afford, to judge the levels by: ply 2 over many
    // candidates, without a bound.
    static Settings ForJudge() { return {2, 12, 0.4f, 6, 0.2f, 0}; }

    explicit StrongSearch(Settings settings) : settings_(settings) {}

    // Starts choosing the turn of the mover of `start`, whose endings are worth
    // `values`, under `rule`; `evaluator` must outlive the search.
    void Start(const Evaluator& evaluator, const MoverPosition& start, const WholeTurns::Dice& dice,
               bool moverIsPlayer1, const OutcomeValues& values = OutcomeValues::PlayToWin(),
               MoveRule rule = MoveRule::Free);

    // Rates the turn ending in `final` (one of the list's) wherever the chosen one is
    // rated, so that the two compare (a review of a turn played, a hint's verdict on
    // it); called after Start, before the first Step.
    void Include(const MoverPosition& final);

    // Does one slice of the work; true once the choice is made.
    bool Step();
    bool Done() const { return phase_ == Phase::Done; }

    // The chosen turn, once Done(), and its equity at the deepest ply it was rated.
    const WholeTurns::Final& Chosen() const { return (*finals_)[chosenFinal_]; }
    double ChosenEquity() const { return chosen_.equity; }
    // The chances of the chosen turn at that ply, from the mover's view.
    const GameOutcomes& ChosenChances() const { return chosen_.chances; }
    // The equity of the Included turn at the same ply, once Done(); empty when it was
    // not one of the list's.
    std::optional<double> IncludedEquity() const;

    // The most slices one decision takes with these settings.
    static int MaxSlices(const Settings& settings);

private:
    enum class Phase { Idle, Rate, Replies, Deep, Done };

    // An equity and the chances it is the worth of.
    struct Rated {
        double equity = 0.0;
        GameOutcomes chances{0.0, 0.0, 0.0, 0.0, 0.0};

        void Add(double weight, const Rated& other);
    };

    struct Candidate {
        std::size_t final;  // index into *finals_
        Rated sum;          // chance-weighted, so far
    };

    void RateTurns();
    // Adds the Included final to `few` (indices into `rated`, whose finals `finalOf`
    // gives), in list order.
    template <class FinalOf>
    void KeepIncluded(std::vector<std::size_t>& few, std::size_t count,
                      const FinalOf& finalOf) const;
    void StartDeep();
    void Finish(const std::vector<Candidate>& rated);
    Rated AfterTurn(const MoverPosition& final);
    Rated ToRoll(const MoverPosition& position);
    // Whether the rule allows final `index` of `list`.
    bool Allowed(const std::vector<WholeTurns::Final>& list, const WholeTurns::Dice& dice,
                 std::size_t index, const WholeTurns::Shape& shape) const;
    // The opponent's best reply to `final` with `roll` (by ply 0), as the position after
    // it seen by the mover, or nullptr when the opponent wins with it. `worst` gets the
    // mover's ply-0 rating there.
    const MoverPosition* BestReply(const MoverPosition& final, int roll, Rated& worst);
    Rated MoverBestTurn(const MoverPosition& toRoll, int roll);
    void NextRoll();
    void DeepStep();

    Settings settings_;
    const Evaluator* evaluator_ = nullptr;
    MoverPosition start_{};
    WholeTurns::Dice dice_{};
    bool moverIsPlayer1_ = true;
    OutcomeValues values_;
    MoveRule rule_ = MoveRule::Free;
    Phase phase_ = Phase::Idle;

    WholeTurns turns_;
    WholeTurns replies_;
    WholeTurns ownTurns_;
    MoverPosition reply_{};
    const std::vector<WholeTurns::Final>* finals_ = nullptr;
    std::vector<double> rated_;          // per final; below every equity for one the rule forbids
    std::vector<Candidate> candidates_;  // in list order
    std::vector<Candidate> deep_;        // in list order
    std::vector<std::size_t> few_;
    std::vector<double> deepRated_;
    std::size_t nextCandidate_ = 0;
    long evaluations_ = 0;  // since the phase began
    int nextRoll_ = 0;
    int nextOwnRoll_ = -1;  // at ply 2: -1 while the opponent's reply is still to find
    Rated ownSum_;
    std::size_t chosenFinal_ = 0;
    Rated chosen_;
    std::optional<MoverPosition> include_;
    std::size_t includedFinal_ = 0;  // while include_ is found in the list
    bool includeFound_ = false;
    std::optional<double> includedEquity_;
};

}  // namespace bg
