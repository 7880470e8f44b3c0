// StrongPlayer: the strong computer, played one listed move at a time.
//
// It chooses the whole turn at once (StrongSearch) and then answers each request of
// the turn with the index, in the list the caller shows, of the next move of that
// plan, so a caller that plays move by move, asking again after every move, plays
// exactly the planned turn. It plays (or hints for) whichever side is to move on the
// board. A request for a state off the plan (another player moved) chooses afresh.
//
// Cost: SelectMoveIndex does the whole decision when nothing is prepared. To keep a
// frame short, call Think once or more per frame until it returns true; each call is
// one slice (see StrongSearch), and the answer is then immediate. The choice is the
// same however the work is spread. One player is used by one thread at a time; the
// Network may be shared.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "rules/Board.h"
#include "rules/MoveChooser.h"
#include "rules/strong/Network.h"
#include "rules/strong/StrongSearch.h"

namespace bg {

class StrongPlayer : public MoveChooser {
public:
    // The weights file's place in the game's asset folder.
    static constexpr const char* kWeightsAsset = "ai/strong.bgnet";

    explicit StrongPlayer(std::shared_ptr<const Network> network,
                          StrongSearch::Settings settings = {});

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

    std::shared_ptr<const Network> network_;
    StrongSearch search_;
    bool searching_ = false;
    State searched_{};
    std::vector<State> plan_;  // the start of the turn, then the state after each move
};

}  // namespace bg
