// StrongPlayer: the strong computer, played one listed move at a time.
//
// It chooses the whole turn at once (StrongSearch) and then answers each request of
// the turn with the index, in the list the caller shows, of the next move of that
// plan, so a caller that plays move by move, asking again after every move, plays
// exactly the planned turn. It plays (or hints for) whichever side is to move on the
// board. A request for a state off the plan (another player moved) chooses afresh.
//
// What it plays for: by default a single game (SingleGameValues) under the free move
// rule. In match play the caller sets, before each turn, what each ending is
// worth to the side to move at the score (SetOutcomeValues) and the move rule in force
// (SetMoveRule), and passes the list of that rule (MovesInForce) to SelectMoveIndex.
//
// Cost: SelectMoveIndex does the whole decision when nothing is prepared. To keep a
// frame short, call Think once or more per frame until it returns true; each call is
// one slice (see StrongSearch), and the answer is then immediate. The choice is the
// same however the work is spread. One player is used by one thread at a time; the
// Evaluator may be shared.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "rules/Board.h"
#include "rules/MoveChooser.h"
#include "rules/strong/Evaluator.h"
#include "rules/strong/StrongSearch.h"

namespace bg {

class StrongPlayer : public MoveChooser {
public:
    // The weights file's and the bear-off database's places in the game's asset folder.
    static constexpr const char* kWeightsAsset = "ai/strong.bgnet";
    static constexpr const char* kBearOffAsset = "ai/bearoff.bgdb";

    explicit StrongPlayer(std::shared_ptr<const Evaluator> evaluator,
                          StrongSearch::Settings settings = StrongSearch::ForStrong());

    // One slice of the decision for the side to move on `board` with `diceValuesLeft`
    // still to play; true once the move to play is known.
    bool Think(const Board& board, const std::vector<int>& diceValuesLeft);

    // The index into `validMoves` (board.GetValidMoves(diceValuesLeft), not empty) of
    // the move to play now. Throws std::invalid_argument for an empty list or one that
    // does not belong to the board and dice.
    std::size_t SelectMoveIndex(const Board& board, const std::vector<int>& diceValuesLeft,
                                const std::vector<Move>& validMoves);

    std::size_t Choose(const Board& board, const std::vector<int>& diceValuesLeft,
                       const std::vector<Move>& validMoves) override {
        return SelectMoveIndex(board, diceValuesLeft, validMoves);
    }

    // A single game: winning is all that counts, but of two plays that win as often the
    // one that loses fewer gammons and backgammons is better, so a lost game is saved
    // where it can be. The small worth of those losses decides little else.
    static OutcomeValues SingleGameValues() {
        return {1.0, 1.0, 1.0, 0.0, -kSavedGammon, -kSavedBackgammon};
    }
    static constexpr double kSavedGammon = 0.1;
    static constexpr double kSavedBackgammon = 0.3;

    // What each ending of the game is worth to the side to move in the requests that
    // follow; other values drop the plan.
    void SetOutcomeValues(const OutcomeValues& values);
    const OutcomeValues& Values() const { return values_; }

    // The move rule of the lists the requests that follow pass; another drops the plan.
    void SetMoveRule(MoveRule rule);

    // The evaluator's chances for the side to move on `board`, before it rolls.
    GameOutcomes Outcomes(const Board& board) const;

private:
    struct State {
        MoverPosition position;
        WholeTurns::Dice dice;
        bool moverIsPlayer1;

        static State Of(const Board& board, const std::vector<int>& diceValuesLeft);
        bool operator==(const State& other) const;
    };

    // The step of the plan at which `state` stands with a move still to come, or -1.
    int PlanStepAt(const State& state) const;
    void MakePlan();
    void DropPlan();

    std::shared_ptr<const Evaluator> evaluator_;
    OutcomeValues values_ = SingleGameValues();
    MoveRule rule_ = MoveRule::Free;
    StrongSearch search_;
    bool searching_ = false;
    State searched_{};
    std::vector<State> plan_;  // the start of the turn, then the state after each move
};

}  // namespace bg
