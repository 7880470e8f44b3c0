// NormalMatchMover: the normal level's moves in a match.
//
// The rules' computer (NormalComputer) knows nothing of gammons. In a match the normal
// level adds one simple rule, "run home to save the gammon": when the side to move has
// borne off no checker, the other side has all its checkers in its home board or off,
// and a lost gammon is worth less to the mover than a lost single game at the score (the
// `OutcomeValues` of the match equity table), it plays the listed move that leaves its
// checkers the fewest pips to its home board, and then the one that bears a checker
// off; the rules' computer chooses among equal moves. Its mirror, "race for the gammon":
// when the sides have passed each other, the other side has borne off no checker and a won
// gammon is worth more to the mover than a won single game at the score, it plays the
// listed move that bears the most checkers off, then the one that leaves its checkers the
// fewest pips to its home board. Where the score makes a gammon count for nothing (a
// single game, double match point, a cube that already wins or loses the match), it plays
// as the rules' computer.
#pragma once

#include "rules/GameOutcomes.h"
#include "rules/MoveChooser.h"
#include "rules/NormalComputer.h"

namespace bg {

class NormalMatchMover : public MoveChooser {
public:
    // What each ending is worth to the side to move at the score and cube.
    void SetOutcomeValues(const OutcomeValues& values) { values_ = values; }

    std::size_t Choose(const Board& board, const std::vector<int>& diceValuesLeft,
                       const std::vector<Move>& validMoves) override;

    // Whether the rule to save the gammon applies to the side to move on `board`.
    static bool SavesGammon(const Board& board, const OutcomeValues& values);

    // Whether the rule to race for the gammon applies to the side to move on `board`.
    static bool RacesForGammon(const Board& board, const OutcomeValues& values);

    // The pips side `side`'s checkers still need to reach its home board (a checker on
    // the bar needs 19).
    static int PipsToHome(const Board& board, int side);

private:
    // Of `validMoves`, the index of the first of those that `rank` puts lowest, the rules'
    // computer choosing among equals.
    template <typename Rank>
    std::size_t ChooseLowest(const Board& board, const std::vector<int>& diceValuesLeft,
                             const std::vector<Move>& validMoves, const Rank& rank);

    OutcomeValues values_ = OutcomeValues::PlayToWin();
    NormalComputer computer_;
};

}  // namespace bg
