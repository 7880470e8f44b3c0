/*
 * Picks a whole turn by rating the allowed final positions, then rating a shrinking shortlist
 * again at greater depth, one slice of work per Step. Start stores the problem; Step then runs the
 * phases Rate, Replies and Deep, each of which can end the search early. RateTurns and StartDeep
 * set the cursors nextCandidate_, nextRoll_ and nextOwnRoll_ for the phase they open. Candidates
 * refer to finals by index, so the list behind finals_ has to stay unchanged until the caller has
 * read the choice; replies and own turns are listed through separate WholeTurns objects.
 */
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

// Lists the 21 distinct rolls with the lower die first. A double falls in one way out of 36 and
// any other roll in two, so the chances add up to 6 * 1/36 + 15 * 2/36 = 1, and a sum weighted by
// them is an average.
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
    // `best` must index the highest entry of a non-empty list. Turns marked kForbidden fall far
    // outside the margin as long as the best one is allowed. With ratings 0.5, 0.1 and 0.45 and a
    // margin of 0.1, indices 0 and 2 stay.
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
        // Back to index order after the cut, which the binary search in KeepIncluded and the
        // first-wins ties in Finish rely on.
        std::sort(out.begin(), out.end());
    }
}

}  // namespace

StrongSearch::Settings StrongSearch::ForStrong() {
    return {2, 6, 0.2f, 3, 0.05f, 35000};
}

StrongSearch::Settings StrongSearch::ForExpert() {
    return {2, 8, 0.3f, 4, 0.1f, 150000};
}

int StrongSearch::MaxSlices(const Settings& settings) {
    return 1 + (settings.plies >= 1 ? settings.candidates * kRollCount : 0) +
           (settings.plies >= 2 ? settings.deepCandidates * kRollCount * (1 + kRollCount) : 0);
}

void StrongSearch::Rated::Add(double weight, const Rated& other) {
    equity += weight * other.equity;
    chances.win += weight * other.chances.win;
    chances.winGammon += weight * other.chances.winGammon;
    chances.winBackgammon += weight * other.chances.winBackgammon;
    chances.loseGammon += weight * other.chances.loseGammon;
    chances.loseBackgammon += weight * other.chances.loseBackgammon;
}

StrongSearch::Rated StrongSearch::AfterTurn(const MoverPosition& final) {
    ++evaluations_;
    const GameOutcomes chances = evaluator_->AfterTurn(final);
    return {values_.Equity(chances), chances};
}

StrongSearch::Rated StrongSearch::ToRoll(const MoverPosition& position) {
    ++evaluations_;
    const GameOutcomes chances = evaluator_->Evaluate(position);
    return {values_.Equity(chances), chances};
}

// Only stores the problem; the turns are listed by the first Step. The evaluator is held by
// pointer, and any earlier Include is cleared here, so Include has to follow Start.
void StrongSearch::Start(const Evaluator& evaluator, const MoverPosition& start,
                         const WholeTurns::Dice& dice, bool moverIsPlayer1,
                         const OutcomeValues& values, MoveRule rule) {
    evaluator_ = &evaluator;
    start_ = start;
    dice_ = dice;
    moverIsPlayer1_ = moverIsPlayer1;
    values_ = values;
    rule_ = rule;
    include_.reset();
    includeFound_ = false;
    includedEquity_.reset();
    phase_ = Phase::Rate;
}

void StrongSearch::Include(const MoverPosition& final) {
    include_ = final;
}

std::optional<double> StrongSearch::IncludedEquity() const {
    return includedEquity_;
}

// Needs `few` in ascending order, as BestFew leaves it, since lower_bound finds the place to
// insert. An entry already there is not added twice, and the insertion can take `few` one past the
// limit BestFew applied.
template <class FinalOf>
void StrongSearch::KeepIncluded(std::vector<std::size_t>& few, std::size_t count,
                                const FinalOf& finalOf) const {
    if (!includeFound_) {
        return;
    }
    for (std::size_t i = 0; i < count; ++i) {
        if (finalOf(i) == includedFinal_) {
            if (std::find(few.begin(), few.end(), i) == few.end()) {
                few.insert(std::lower_bound(few.begin(), few.end(), i), i);
            }
            return;
        }
    }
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
            Rated worst;
            // The null return for a lost game needs no check here, because `worst` then already
            // holds the rating of that loss.
            BestReply((*finals_)[candidate.final].position, nextRoll_, worst);
            candidate.sum.Add(kRolls[nextRoll_].chance, worst);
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
    // The bound is checked between slices, so a single slice may run past it. The ply 1 sums in
    // candidates_ are complete by now, while at least one in deep_ is still unfinished and could
    // not be compared fairly.
    if (settings_.deepBudget > 0 && evaluations_ > settings_.deepBudget) {
        Finish(candidates_);  // over the bound: ply 1 decides
        return;
    }
    Candidate& candidate = deep_[nextCandidate_];
    const double rollChance = kRolls[nextRoll_].chance;
    // While nextOwnRoll_ is negative, the slice finds the reply to nextRoll_. BestReply leaves it
    // in reply_, which must survive the next 21 slices. Its ply 0 rating is dropped, as ownSum_
    // takes its place.
    if (nextOwnRoll_ < 0) {
        Rated worst;
        if (BestReply((*finals_)[candidate.final].position, nextRoll_, worst) == nullptr) {
            candidate.sum.Add(rollChance, worst);  // the opponent wins with this roll
            NextRoll();
            return;
        }
        ownSum_ = Rated{};
        nextOwnRoll_ = 0;
        return;
    }
    ownSum_.Add(kRolls[nextOwnRoll_].chance, MoverBestTurn(reply_, nextOwnRoll_));
    // The mover's 21 rolls together give the value of one opponent roll, so ownSum_ enters the
    // candidate's sum, weighted by that roll's chance, only when complete.
    if (++nextOwnRoll_ == kRollCount) {
        candidate.sum.Add(rollChance, ownSum_);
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
                             ? AfterTurn((*finals_)[i].position).equity
                             : kForbidden);
        // The strict comparison keeps the earliest of equal turns. The list must hold at least one
        // final, since entry `best` is read below without a check.
        if (rated_[i] > rated_[best]) {
            best = i;
        }
    }
    chosenFinal_ = best;
    chosen_ = AfterTurn((*finals_)[best].position);
    if (include_) {
        for (std::size_t i = 0; i < finals_->size() && !includeFound_; ++i) {
            if ((*finals_)[i].position == *include_) {
                includedFinal_ = i;
                includeFound_ = true;
                includedEquity_ = rated_[i];
            }
        }
    }
    if (settings_.plies == 0 || finals_->size() == 1 || AllOff((*finals_)[best].position)) {
        phase_ = Phase::Done;
        return;
    }
    // The margin is scaled to the stakes: if a single win is worth 1 and a single loss -1, the
    // span is 2 and a margin of 0.2 keeps turns within 0.4 of the best.
    BestFew(rated_, best, settings_.candidates,
            settings_.margin * (values_.winSingle - values_.loseSingle), few_);
    KeepIncluded(few_, finals_->size(), [](std::size_t i) { return i; });
    if (few_.size() == 1) {
        phase_ = Phase::Done;
        return;
    }
    candidates_.clear();
    for (const std::size_t i : few_) {
        candidates_.push_back({i, Rated{}});
    }
    evaluations_ = 0;
    nextCandidate_ = 0;
    nextRoll_ = 0;
    phase_ = Phase::Replies;
}

void StrongSearch::StartDeep() {
    deepRated_.resize(candidates_.size());
    std::size_t best = 0;
    for (std::size_t c = 0; c < candidates_.size(); ++c) {
        deepRated_[c] = candidates_[c].sum.equity;
        best = deepRated_[c] > deepRated_[best] ? c : best;
    }
    // Ply 1 rated each candidate's replies to each roll; ply 2 rates about as many
    // positions for each of those replies and each of the mover's own rolls.
    int deepCandidates = settings_.deepCandidates;
    if (settings_.deepBudget > 0) {
        // Say 6 candidates took 2520 evaluations at ply 1: that is 2520 / (6 * 21) = 20 per roll,
        // and 20 * 21 * 22 = 9240 per candidate at ply 2. A bound of 35000 then affords 3
        // candidates, the quotient 3.78 being cut down.
        const double perRoll = static_cast<double>(evaluations_) /
                               static_cast<double>(candidates_.size() * kRollCount);
        const double perCandidate = perRoll * kRollCount * (1 + kRollCount);
        deepCandidates =
            std::min(deepCandidates, static_cast<int>(settings_.deepBudget / perCandidate));
    }
    if (deepCandidates < 2) {
        Finish(candidates_);
        return;
    }
    BestFew(deepRated_, best, deepCandidates,
            settings_.deepMargin * (values_.winSingle - values_.loseSingle), few_);
    KeepIncluded(few_, candidates_.size(), [this](std::size_t c) { return candidates_[c].final; });
    if (few_.size() <= 1) {
        Finish(candidates_);
        return;
    }
    deep_.clear();
    for (const std::size_t c : few_) {
        deep_.push_back({candidates_[c].final, Rated{}});
    }
    evaluations_ = 0;
    nextCandidate_ = 0;
    nextRoll_ = 0;
    nextOwnRoll_ = -1;
    phase_ = Phase::Deep;
}

void StrongSearch::Finish(const std::vector<Candidate>& rated) {
    std::size_t best = 0;
    for (std::size_t c = 1; c < rated.size(); ++c) {
        if (rated[c].sum.equity > rated[best].sum.equity) {
            best = c;
        }
    }
    chosenFinal_ = rated[best].final;
    chosen_ = rated[best].sum;
    // Takes the included turn's equity from the same list as the chosen one, so both come from the
    // same ply.
    for (const Candidate& candidate : rated) {
        if (includeFound_ && candidate.final == includedFinal_) {
            includedEquity_ = candidate.sum.equity;
        }
    }
    phase_ = Phase::Done;
}

// The opponent's replies are listed from its own side, and each is turned back before ToRoll rates
// it for the mover. The lowest equity wins, the first of equals. The result points to reply_,
// which the next call overwrites.
const MoverPosition* StrongSearch::BestReply(const MoverPosition& final, int roll, Rated& worst) {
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
            // Won gives the chances from the opponent's side, and Flipped turns them into the
            // mover's loss. The game is over, so there is no position to roll from and the result
            // is null.
            const GameOutcomes lost = Evaluator::Won(reply).Flipped();
            worst = {values_.Equity(lost), lost};
            return nullptr;
        }
        const MoverPosition mine = reply.Turned();
        const Rated rated = ToRoll(mine);
        if (chosen == nullptr || rated.equity < worst.equity) {
            worst = rated;
            reply_ = mine;
            chosen = &reply_;
        }
    }
    return chosen;
}

// The mover's rating after its best turn by ply 0 from `toRoll` with `roll`.
StrongSearch::Rated StrongSearch::MoverBestTurn(const MoverPosition& toRoll, int roll) {
    const WholeTurns::Dice dice = DiceOf(kRolls[roll]);
    const std::vector<WholeTurns::Final>& turns = ownTurns_.List(toRoll, dice, moverIsPlayer1_);
    const WholeTurns::Shape shape = WholeTurns::StandardShape(turns, dice);
    // Starting at kForbidden lets the first allowed turn take over, however poor its equity.
    Rated best{kForbidden, {}};
    for (std::size_t i = 0; i < turns.size(); ++i) {
        if (Allowed(turns, dice, i, shape)) {
            const Rated rated = AfterTurn(turns[i].position);
            best = rated.equity > best.equity ? rated : best;
        }
    }
    return best;
}

}  // namespace bg
