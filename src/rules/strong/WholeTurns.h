// WholeTurns: every distinct position a whole turn can end in.
//
// A turn is a sequence of listed moves until the dice are used up or none is left.
// Every combined move of the list is the same as its single-value steps played one
// after the other (its stops must be empty or the mover's own points), so the
// sequences of single-value steps reach exactly the positions the list reaches. The
// steps of one state are taken in the list's order (ordinary moves value by value and
// point by point in the board's index order, then bear-offs value by value), so the
// final positions come out in the order a walk through the list in list order first
// reaches them, each once. A state met again (the same position with the same dice
// left, as the moves of a double reach it in many orders) is not searched again. A
// final position reached again with other values left keeps the path that plays more
// values (of one value each, the larger), so its steps follow the match play's rule
// whenever any path to it does (StandardOnly). After the first few turns nothing is
// allocated.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "rules/AISearch.h"
#include "rules/strong/MoverPosition.h"
#include "rules/strong/StateSet.h"

namespace bg {

class WholeTurns {
public:
    using Dice = AISearch::Dice;

    // One single-value step of the mover: the point it leaves (MoverPosition::kBarIndex
    // for the bar) and the value played. It ends on `from - die`, or off the board when
    // that is below 0.
    struct Step {
        std::int8_t from;
        std::int8_t die;
    };

    struct Final {
        MoverPosition position;  // still seen by the mover
        std::array<Step, AISearch::kMaxDice> steps;
        int stepCount;
    };

    // The final positions of every turn the dice allow from `start`, in list order;
    // `start` itself when no move is possible. `moverIsPlayer1` gives the board's index
    // order, which the list's order follows. Valid until the next call.
    const std::vector<Final>& List(const MoverPosition& start, const Dice& dice,
                                   bool moverIsPlayer1);

    // Whether `final` of a list for `dice` is a play the standard move rule of match
    // play allows (rules/match/StandardMoves.h): it uses as many values as any play of
    // the list (bearing off the fifteenth checker uses them all) and, when that is one
    // of two different values, the larger if any play uses the larger. `mostValues`
    // and `largerPlayable` are those of the whole list (StandardShape).
    struct Shape {
        int mostValues = 0;
        bool largerPlayable = false;
    };
    static Shape StandardShape(const std::vector<Final>& finals, const Dice& dice);
    static bool StandardOnly(const Final& final, const Dice& dice, const Shape& shape);

    // The steps of `position` for the values in `dice`, in list order; returns how many
    // were written to `out`, which must hold kMaxSteps.
    static int ListSteps(const MoverPosition& position, const Dice& dice, bool moverIsPlayer1,
                         Step* out);

    // `position` after the mover plays `step`.
    static MoverPosition After(const MoverPosition& position, Step step);

    // Two different values: each on at most 15 points, one entry or bear-off each.
    static constexpr int kMaxSteps = 2 * (Board::kCheckersPerSide + 1);

private:
    struct StateKey {
        MoverPosition position;
        std::array<std::int8_t, AISearch::kMaxDice> dice;
    };

    void Search(const MoverPosition& position, const Dice& dice, int depth);
    void Reached(const MoverPosition& position, int depth);

    bool moverIsPlayer1_ = true;
    std::array<Step, AISearch::kMaxDice> path_{};
    std::vector<Final> finals_;
    StateSet<StateKey> searched_;
    StateSet<MoverPosition> ended_;
};

}  // namespace bg
