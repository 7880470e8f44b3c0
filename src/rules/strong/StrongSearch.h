// StrongSearch: the strong player's choice of a whole turn, in slices of bounded work.
//
// Every final position the dice allow (WholeTurns, in list order) is rated by the
// network: the mover's chance once the opponent is to move, or 1 for a position where
// the mover has borne off all fifteen. With `Lookahead::OpponentRolls` the best few of
// them (at most `candidates`, none more than `margin` below the best) are rated again
// as the average over the opponent's 21 rolls of what is left after the opponent's
// best reply. The first of the best wins ties, so the choice follows the list's order.
// The first slice lists and rates the turns; each further one plays one opponent roll
// against one candidate. Nothing is allocated once the search has run a few times.
#pragma once

#include <cstddef>
#include <vector>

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

    // Starts choosing the turn of the mover of `start`; `network` must outlive the search.
    void Start(const Network& network, const MoverPosition& start, const WholeTurns::Dice& dice,
               bool moverIsPlayer1);

    // Does one slice of the work; true once the choice is made.
    bool Step();
    bool Done() const { return phase_ == Phase::Done; }

    // The chosen turn, once Done().
    const WholeTurns::Final& Chosen() const { return (*finals_)[chosen_]; }

    // The chance the mover of a final position (the opponent to move next) wins.
    static float Equity(const Network& network, const MoverPosition& final);

private:
    enum class Phase { Idle, Rate, Replies, Done };

    void RateTurns();
    float AfterOpponentRoll(const MoverPosition& final, int roll);
    void ChooseAmongCandidates();

    Settings settings_;
    const Network* network_ = nullptr;
    MoverPosition start_{};
    WholeTurns::Dice dice_{};
    bool moverIsPlayer1_ = true;
    Phase phase_ = Phase::Idle;

    WholeTurns turns_;
    WholeTurns replies_;
    const std::vector<WholeTurns::Final>* finals_ = nullptr;
    std::vector<float> rated_;
    std::vector<std::size_t> candidates_;  // indices into *finals_, in list order
    std::vector<double> averaged_;         // per candidate, the sum so far
    std::size_t nextCandidate_ = 0;
    int nextRoll_ = 0;
    std::size_t chosen_ = 0;
};

}  // namespace bg
