/*
 * Plans a whole turn with the search and hands it out one listed move at a time. Think runs the
 * search in slices and, when it finishes, MakePlan stores the state before the turn and after each
 * of its moves. SelectMoveIndex finds the current state in that plan and returns the listed move
 * that leads to the next one. Changed outcome values or another move rule discard both the plan
 * and an unfinished search.
 */
#include "rules/strong/StrongPlayer.h"

#include <array>
#include <stdexcept>
#include <utility>

namespace bg {

StrongPlayer::StrongPlayer(std::shared_ptr<const Evaluator> evaluator,
                           StrongSearch::Settings settings)
    : evaluator_(std::move(evaluator)), search_(settings) {
    // Tests the member, since the parameter has been moved from by now.
    if (!evaluator_) {
        throw std::invalid_argument("strong player: no evaluator");
    }
}

StrongPlayer::State StrongPlayer::State::Of(const Board& board,
                                            const std::vector<int>& diceValuesLeft) {
    return {MoverPosition::FromBoard(board), WholeTurns::Dice::From(diceValuesLeft),
            board.player1Turn};
}

bool StrongPlayer::State::operator==(const State& other) const {
    if (!(position == other.position) || moverIsPlayer1 != other.moverIsPlayer1 ||
        dice.count != other.dice.count) {
        return false;
    }
    // Only the first `count` dice are compared; entries beyond them are not part of the state.
    for (int k = 0; k < dice.count; ++k) {
        if (dice.values[k] != other.dice.values[k]) {
            return false;
        }
    }
    return true;
}

int StrongPlayer::PlanStepAt(const State& state) const {
    // The last state is left out because no move follows it: a plan of two moves holds three
    // states, and only the first two can be answered.
    for (std::size_t k = 0; k + 1 < plan_.size(); ++k) {
        if (plan_[k] == state) {
            return static_cast<int>(k);
        }
    }
    return -1;
}

void StrongPlayer::SetOutcomeValues(const OutcomeValues& values) {
    const auto fields = [](const OutcomeValues& v) {
        return std::array{v.winSingle,  v.winGammon,  v.winBackgammon,
                          v.loseSingle, v.loseGammon, v.loseBackgammon};
    };
    // Setting equal values again keeps the plan, so a caller may do so before each request without
    // losing work.
    if (fields(values) != fields(values_)) {
        values_ = values;
        DropPlan();
    }
}

void StrongPlayer::SetMoveRule(MoveRule rule) {
    if (rule != rule_) {
        rule_ = rule;
        DropPlan();
    }
}

void StrongPlayer::DropPlan() {
    plan_.clear();
    searching_ = false;
}

GameOutcomes StrongPlayer::Outcomes(const Board& board) const {
    return evaluator_->Evaluate(MoverPosition::FromBoard(board));
}

bool StrongPlayer::Think(const Board& board, const std::vector<int>& diceValuesLeft) {
    const State here = State::Of(board, diceValuesLeft);
    if (PlanStepAt(here) >= 0) {
        return true;
    }
    // A search under way continues only for the state it was started on; another board or other
    // dice start it again.
    if (!searching_ || !(searched_ == here)) {
        search_.Start(*evaluator_, here.position, here.dice, here.moverIsPlayer1, values_, rule_);
        searched_ = here;
        searching_ = true;
    }
    if (!search_.Step()) {
        return false;
    }
    MakePlan();
    return true;
}

void StrongPlayer::MakePlan() {
    searching_ = false;
    plan_.assign(1, searched_);
    const WholeTurns::Final& chosen = search_.Chosen();
    // Each state builds on the one before, with the step's die removed, so it can be compared with
    // the board after the real move.
    for (int s = 0; s < chosen.stepCount; ++s) {
        State next = plan_.back();
        next.position = WholeTurns::After(next.position, chosen.steps[s]);
        next.dice = next.dice.WithoutFirst(chosen.steps[s].die);
        plan_.push_back(next);
    }
}

std::size_t StrongPlayer::SelectMoveIndex(const Board& board,
                                          const std::vector<int>& diceValuesLeft,
                                          const std::vector<Move>& validMoves) {
    if (validMoves.empty()) {
        throw std::invalid_argument("strong player: no move to choose from");
    }
    while (!Think(board, diceValuesLeft)) {
    }
    const int step = PlanStepAt(State::Of(board, diceValuesLeft));
    // A finished search whose turn has no steps leaves a plan of one state, which PlanStepAt does
    // not match.
    if (step < 0) {
        throw std::invalid_argument("strong player: no move is possible on this board");
    }
    const State& next = plan_[static_cast<std::size_t>(step) + 1];
    // Moves are matched by the position and dice they leave, not by their own fields, so the first
    // listed move with the planned result is taken.
    for (std::size_t i = 0; i < validMoves.size(); ++i) {
        Board after = board;
        after.ApplyMove(validMoves[i]);
        if (State::Of(after, validMoves[i].diceValuesLeft) == next) {
            return i;
        }
    }
    throw std::invalid_argument(
        "strong player: the moves are not the list for this board and dice");
}

}  // namespace bg
