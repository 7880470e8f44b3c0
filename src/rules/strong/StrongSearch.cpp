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

constexpr double kForbidden = -1e9;  // below any equity

// The best few of `rated` (at most `most`, none more than `margin` below the best),
// in list order.
void BestFew(const std::vector<double>& rated, std::size_t best, int most, double margin,
             std::vector<std::size_t>& out) {
    out.clear();
    for (std::size_t i = 0; i < rated.size(); ++i) {
        if (rated[i] >= rated[best] - margin) {
            out.push_back(i);
        }
    }
    if (out.size() > static_cast<std::size_t>(most)) {
        // Best first, the earlier of equals first (std::sort allocates nothing).
        std::sort(out.begin(), out.end(), [&rated](std::size_t a, std::size_t b) {
            return rated[a] != rated[b] ? rated[a] > rated[b] : a < b;
        });
        out.resize(static_cast<std::size_t>(most));
        std::sort(out.begin(), out.end());
    }
}

}  // namespace

StrongSearch::Settings StrongSearch::ForStrong() {
    return {1, 8, 0.3f, 0, 0.0f};
}

StrongSearch::Settings StrongSearch::ForExpert() {
    return {2, 8, 0.3f, 3, 0.1f};
}

int StrongSearch::MaxSlices(const Settings& settings) {
    return 1 + (settings.plies >= 1 ? settings.candidates * kRollCount : 0) +
           (settings.plies >= 2 ? settings.deepCandidates * kRollCount * (1 + kRollCount) : 0);
}

double StrongSearch::EquityAfterTurn(const MoverPosition& final) const {
    return values_.Equity(evaluator_->AfterTurn(final));
}

double StrongSearch::EquityToRoll(const MoverPosition& position) const {
    return values_.Equity(evaluator_->Evaluate(position));
}

void StrongSearch::Start(const Evaluator& evaluator, const MoverPosition& start,
                         const WholeTurns::Dice& dice, bool moverIsPlayer1,
                         const OutcomeValues& values, MoveRule rule) {
    evaluator_ = &evaluator;
    start_ = start;
    dice_ = dice;
    moverIsPlayer1_ = moverIsPlayer1;
    values_ = values;
    rule_ = rule;
    phase_ = Phase::Rate;
}

bool StrongSearch::Allowed(const std::vector<WholeTurns::Final>& list, const WholeTurns::Dice& dice,
                           std::size_t index, const WholeTurns::Shape& shape) const {
    return rule_ == MoveRule::Free || WholeTurns::StandardOnly(list[index], dice, shape);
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
            Candidate& candidate = candidates_[nextCandidate_];
            candidate.sum += kRolls[nextRoll_].chance *
                             AfterOpponentRoll((*finals_)[candidate.final].position, nextRoll_);
            NextRoll();
            break;
        }
        case Phase::Deep:
            DeepStep();
            break;
    }
    return Done();
}

// After the last opponent roll of a candidate, the next candidate; after the last
// candidate of the phase, the next phase.
void StrongSearch::NextRoll() {
    if (++nextRoll_ < kRollCount) {
        return;
    }
    nextRoll_ = 0;
    std::vector<Candidate>& working = phase_ == Phase::Replies ? candidates_ : deep_;
    if (++nextCandidate_ < working.size()) {
        return;
    }
    if (phase_ == Phase::Replies && settings_.plies >= 2) {
        StartDeep();
    } else {
        Finish(working);
    }
}

// One slice of ply 2: the opponent's best reply to the candidate with one roll, or
// the mover's best turn with one of its own rolls after that reply.
void StrongSearch::DeepStep() {
    Candidate& candidate = deep_[nextCandidate_];
    const double rollChance = kRolls[nextRoll_].chance;
    if (nextOwnRoll_ < 0) {
        double worst = 0.0;
        if (BestReply((*finals_)[candidate.final].position, nextRoll_, worst) == nullptr) {
            candidate.sum += rollChance * worst;  // the opponent wins with this roll
            NextRoll();
            return;
        }
        ownSum_ = 0.0;
        nextOwnRoll_ = 0;
        return;
    }
    ownSum_ += kRolls[nextOwnRoll_].chance * MoverBestTurn(reply_, nextOwnRoll_);
    if (++nextOwnRoll_ == kRollCount) {
        candidate.sum += rollChance * ownSum_;
        nextOwnRoll_ = -1;
        NextRoll();
    }
}

void StrongSearch::RateTurns() {
    finals_ = &turns_.List(start_, dice_, moverIsPlayer1_);
    const WholeTurns::Shape shape = WholeTurns::StandardShape(*finals_, dice_);
    rated_.clear();
    std::size_t best = 0;
    for (std::size_t i = 0; i < finals_->size(); ++i) {
        rated_.push_back(Allowed(*finals_, dice_, i, shape)
                             ? EquityAfterTurn((*finals_)[i].position)
                             : kForbidden);
        if (rated_[i] > rated_[best]) {
            best = i;
        }
    }
    chosen_ = best;
    chosenEquity_ = rated_[best];
    if (settings_.plies == 0 || finals_->size() == 1 || AllOff((*finals_)[best].position)) {
        phase_ = Phase::Done;
        return;
    }
    BestFew(rated_, best, settings_.candidates,
            settings_.margin * (values_.winSingle - values_.loseSingle), few_);
    if (few_.size() == 1) {
        phase_ = Phase::Done;
        return;
    }
    candidates_.clear();
    for (const std::size_t i : few_) {
        candidates_.push_back({i, 0.0});
    }
    nextCandidate_ = 0;
    nextRoll_ = 0;
    phase_ = Phase::Replies;
}

void StrongSearch::StartDeep() {
    deepRated_.resize(candidates_.size());
    std::size_t best = 0;
    for (std::size_t c = 0; c < candidates_.size(); ++c) {
        deepRated_[c] = candidates_[c].sum;
        best = deepRated_[c] > deepRated_[best] ? c : best;
    }
    BestFew(deepRated_, best, settings_.deepCandidates,
            settings_.deepMargin * (values_.winSingle - values_.loseSingle), few_);
    if (few_.size() <= 1) {
        Finish(candidates_);
        return;
    }
    deep_.clear();
    for (const std::size_t c : few_) {
        deep_.push_back({candidates_[c].final, 0.0});
    }
    nextCandidate_ = 0;
    nextRoll_ = 0;
    nextOwnRoll_ = -1;
    phase_ = Phase::Deep;
}

void StrongSearch::Finish(const std::vector<Candidate>& rated) {
    std::size_t best = 0;
    for (std::size_t c = 1; c < rated.size(); ++c) {
        if (rated[c].sum > rated[best].sum) {
            best = c;
        }
    }
    chosen_ = rated[best].final;
    chosenEquity_ = rated[best].sum;
    phase_ = Phase::Done;
}

const MoverPosition* StrongSearch::BestReply(const MoverPosition& final, int roll, double& worst) {
    const WholeTurns::Dice dice = DiceOf(kRolls[roll]);
    const std::vector<WholeTurns::Final>& replies =
        replies_.List(final.Turned(), dice, !moverIsPlayer1_);
    const WholeTurns::Shape shape = WholeTurns::StandardShape(replies, dice);
    const MoverPosition* chosen = nullptr;
    for (std::size_t i = 0; i < replies.size(); ++i) {
        if (!Allowed(replies, dice, i, shape)) {
            continue;
        }
        const MoverPosition& reply = replies[i].position;
        if (AllOff(reply)) {
            worst = values_.Equity(Evaluator::Won(reply).Flipped());
            return nullptr;
        }
        const MoverPosition mine = reply.Turned();
        const double equity = EquityToRoll(mine);
        if (chosen == nullptr || equity < worst) {
            worst = equity;
            reply_ = mine;
            chosen = &reply_;
        }
    }
    return chosen;
}

// The mover's equity after the opponent rolls `roll` and plays its best reply.
double StrongSearch::AfterOpponentRoll(const MoverPosition& final, int roll) {
    double worst = 0.0;
    BestReply(final, roll, worst);
    return worst;
}

// The mover's equity after its best turn by ply 0 from `toRoll` with `roll`.
double StrongSearch::MoverBestTurn(const MoverPosition& toRoll, int roll) {
    const WholeTurns::Dice dice = DiceOf(kRolls[roll]);
    const std::vector<WholeTurns::Final>& turns = ownTurns_.List(toRoll, dice, moverIsPlayer1_);
    const WholeTurns::Shape shape = WholeTurns::StandardShape(turns, dice);
    double best = kForbidden;
    for (std::size_t i = 0; i < turns.size(); ++i) {
        if (Allowed(turns, dice, i, shape)) {
            best = std::max(best, EquityAfterTurn(turns[i].position));
        }
    }
    return best;
}

}  // namespace bg
