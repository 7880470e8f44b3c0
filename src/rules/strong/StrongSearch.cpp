#include "rules/strong/StrongSearch.h"

#include <algorithm>
#include <array>

namespace bg {

namespace {

struct Roll {
    std::int8_t first;
    std::int8_t second;
    double chance;
};

constexpr int kRollCount = 21;

constexpr std::array<Roll, kRollCount> MakeRolls() {
    std::array<Roll, kRollCount> rolls{};
    int n = 0;
    for (int a = 1; a <= 6; ++a) {
        for (int b = a; b <= 6; ++b) {
            rolls[n++] = {static_cast<std::int8_t>(a), static_cast<std::int8_t>(b),
                          (a == b ? 1.0 : 2.0) / 36.0};
        }
    }
    return rolls;
}

constexpr std::array<Roll, kRollCount> kRolls = MakeRolls();

WholeTurns::Dice DiceOf(const Roll& roll) {
    WholeTurns::Dice dice;
    if (roll.first == roll.second) {
        dice.values = {roll.first, roll.first, roll.first, roll.first};
        dice.count = 4;
    } else {
        dice.values[0] = roll.first;
        dice.values[1] = roll.second;
        dice.count = 2;
    }
    return dice;
}

bool AllOff(const MoverPosition& position) {
    return position.off[0] == Board::kCheckersPerSide;
}

// How the mover of `position`, who has borne off all fifteen, has won: a gammon when
// the opponent has borne off none, a backgammon when one of its checkers is also
// still on the bar or in the mover's home board.
GameOutcomes Won(const MoverPosition& position) {
    GameOutcomes won{1.0, 0.0, 0.0, 0.0, 0.0};
    if (position.off[1] == 0) {
        won.winGammon = 1.0;
        bool behind = position.bar[1] > 0;
        for (int k = 0; k < 6 && !behind; ++k) {
            behind = position.points[k] < 0;
        }
        won.winBackgammon = behind ? 1.0 : 0.0;
    }
    return won;
}

constexpr double kForbidden = -1e9;  // below any equity

}  // namespace

GameOutcomes StrongSearch::Chances(const Network& network, const MoverPosition& position) {
    return {network.Evaluate(position), 0.0, 0.0, 0.0, 0.0};
}

GameOutcomes StrongSearch::ChancesAfterTurn(const Network& network, const MoverPosition& final) {
    return AllOff(final) ? Won(final) : Chances(network, final.Turned()).Flipped();
}

double StrongSearch::EquityAfterTurn(const MoverPosition& final) const {
    return values_.Equity(ChancesAfterTurn(*network_, final));
}

void StrongSearch::Start(const Network& network, const MoverPosition& start,
                         const WholeTurns::Dice& dice, bool moverIsPlayer1,
                         const OutcomeValues& values, MoveRule rule) {
    network_ = &network;
    start_ = start;
    dice_ = dice;
    moverIsPlayer1_ = moverIsPlayer1;
    values_ = values;
    rule_ = rule;
    phase_ = Phase::Rate;
}

bool StrongSearch::Step() {
    switch (phase_) {
        case Phase::Idle:
        case Phase::Done:
            break;
        case Phase::Rate:
            RateTurns();
            break;
        case Phase::Replies: {
            const std::size_t index = candidates_[nextCandidate_];
            averaged_[nextCandidate_] +=
                kRolls[nextRoll_].chance * AfterOpponentRoll((*finals_)[index].position, nextRoll_);
            if (++nextRoll_ == kRollCount) {
                nextRoll_ = 0;
                if (++nextCandidate_ == candidates_.size()) {
                    ChooseAmongCandidates();
                }
            }
            break;
        }
    }
    return Done();
}

void StrongSearch::RateTurns() {
    finals_ = &turns_.List(start_, dice_, moverIsPlayer1_);
    const WholeTurns::Shape shape = WholeTurns::StandardShape(*finals_, dice_);
    rated_.clear();
    std::size_t best = 0;
    for (std::size_t i = 0; i < finals_->size(); ++i) {
        const WholeTurns::Final& final = (*finals_)[i];
        const bool allowed =
            rule_ == MoveRule::Free || WholeTurns::StandardOnly(final, dice_, shape);
        rated_.push_back(allowed ? EquityAfterTurn(final.position) : kForbidden);
        if (rated_[i] > rated_[best]) {
            best = i;
        }
    }
    chosen_ = best;
    if (settings_.lookahead == Lookahead::None || finals_->size() == 1 ||
        AllOff((*finals_)[best].position)) {
        phase_ = Phase::Done;
        return;
    }

    // The best few by the network alone, kept in list order for the ties.
    const double margin = settings_.margin * (values_.winSingle - values_.loseSingle);
    candidates_.clear();
    for (std::size_t i = 0; i < finals_->size(); ++i) {
        if (rated_[i] >= rated_[best] - margin) {
            candidates_.push_back(i);
        }
    }
    if (candidates_.size() > static_cast<std::size_t>(settings_.candidates)) {
        // Best first, the earlier of equals first (std::sort allocates nothing).
        std::sort(candidates_.begin(), candidates_.end(), [this](std::size_t a, std::size_t b) {
            return rated_[a] != rated_[b] ? rated_[a] > rated_[b] : a < b;
        });
        candidates_.resize(static_cast<std::size_t>(settings_.candidates));
        std::sort(candidates_.begin(), candidates_.end());
    }
    if (candidates_.size() == 1) {
        phase_ = Phase::Done;
        return;
    }
    averaged_.assign(candidates_.size(), 0.0);
    nextCandidate_ = 0;
    nextRoll_ = 0;
    phase_ = Phase::Replies;
}

// The mover's equity after the opponent rolls `roll` and plays the reply worst for
// the mover.
double StrongSearch::AfterOpponentRoll(const MoverPosition& final, int roll) {
    const std::vector<WholeTurns::Final>& replies =
        replies_.List(final.Turned(), DiceOf(kRolls[roll]), !moverIsPlayer1_);
    const WholeTurns::Shape shape = WholeTurns::StandardShape(replies, DiceOf(kRolls[roll]));
    double worst = 0.0;
    bool any = false;
    for (const WholeTurns::Final& reply : replies) {
        if (rule_ == MoveRule::Standard &&
            !WholeTurns::StandardOnly(reply, DiceOf(kRolls[roll]), shape)) {
            continue;
        }
        const GameOutcomes mover = AllOff(reply.position)
                                       ? Won(reply.position).Flipped()
                                       : Chances(*network_, reply.position.Turned());
        const double equity = values_.Equity(mover);
        if (!any || equity < worst) {
            worst = equity;
            any = true;
        }
    }
    return worst;
}

void StrongSearch::ChooseAmongCandidates() {
    std::size_t best = 0;
    for (std::size_t c = 1; c < candidates_.size(); ++c) {
        if (averaged_[c] > averaged_[best]) {
            best = c;
        }
    }
    chosen_ = candidates_[best];
    phase_ = Phase::Done;
}

}  // namespace bg
