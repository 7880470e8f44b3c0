// StrongSearch: the strong player's choice of a whole turn, in slices of bounded work.
//
// Every final position the dice allow (WholeTurns, in list order; under the standard
// move rule of match play only those it allows) is rated by the mover's equity: the
// worth of the network's chances (or of the game's end, once the mover has borne off
// all fifteen) under the OutcomeValues of the mover. With `Lookahead::OpponentRolls`
// the best few of them (at most `candidates`, none more than `margin` times the span
// from a single loss to a single win below the best) are rated again as the average
// over the opponent's 21 rolls of the equity after the opponent's best reply (the one
// worst for the mover). The first of the best wins ties, so the choice follows the
// list's order.
// The first slice lists and rates the turns; each further one plays one opponent roll
// against one candidate. Nothing is allocated once the search has run a few times.
#pragma once

#include <cstddef>
#include <vector>

#include "rules/GameOutcomes.h"
#include "rules/match/StandardMoves.h"
#include "rules/strong/Network.h"
#include "rules/strong/WholeTurns.h"

namespace bg {

class StrongSearch {
public:
    enum class Lookahead { None, OpponentRolls };

    struct Settings {
        Lookahead lookahead = Lookahead::OpponentRolls;
        int candidates = 8;
        float margin = 0.3f;
    };

    explicit StrongSearch(Settings settings) : settings_(settings) {}

    // Starts choosing the turn of the mover of `start`, whose endings are worth
    // `values`, under `rule`; `network` must outlive the search.
    void Start(const Network& network, const MoverPosition& start, const WholeTurns::Dice& dice,
               bool moverIsPlayer1, const OutcomeValues& values = OutcomeValues::PlayToWin(),
               MoveRule rule = MoveRule::Free);

    // Does one slice of the work; true once the choice is made.
    bool Step();
    bool Done() const { return phase_ == Phase::Done; }

    // The chosen turn, once Done().
    const WholeTurns::Final& Chosen() const { return (*finals_)[chosen_]; }

    // The chances of the mover of `position`, who is to roll.
    static GameOutcomes Chances(const Network& network, const MoverPosition& position);

    // The chances of the mover of a final position, the opponent to roll next.
    static GameOutcomes ChancesAfterTurn(const Network& network, const MoverPosition& final);

private:
    enum class Phase { Idle, Rate, Replies, Done };

    void RateTurns();
    double AfterOpponentRoll(const MoverPosition& final, int roll);
    double EquityAfterTurn(const MoverPosition& final) const;
    void ChooseAmongCandidates();

    Settings settings_;
    const Network* network_ = nullptr;
    MoverPosition start_{};
    WholeTurns::Dice dice_{};
    bool moverIsPlayer1_ = true;
    OutcomeValues values_;
    MoveRule rule_ = MoveRule::Free;
    Phase phase_ = Phase::Idle;

    WholeTurns turns_;
    WholeTurns replies_;
    const std::vector<WholeTurns::Final>* finals_ = nullptr;
    std::vector<double> rated_;            // per final; below every equity for one the rule forbids
    std::vector<std::size_t> candidates_;  // indices into *finals_, in list order
    std::vector<double> averaged_;         // per candidate, the sum so far
    std::size_t nextCandidate_ = 0;
    int nextRoll_ = 0;
    std::size_t chosen_ = 0;
};

}  // namespace bg
