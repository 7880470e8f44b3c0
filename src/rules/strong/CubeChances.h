// CubeChances: the strong player's chances of the side about to roll, for its cube
// decisions.
//
// The evaluator's chances of a position with the mover to roll and the chances after
// the mover's best play of each roll, averaged over the rolls, do not agree: today's
// network gives the side to roll too much in balanced positions when asked before the
// roll, and the look one roll ahead gives it too little. The cube decisions take the
// mean of the two, the usual way to cancel such a bias between looks of odd and even
// depth. The best play of each roll is the one of the free rule's turns with the
// highest equity under `values`.
#pragma once

#include "rules/Board.h"
#include "rules/GameOutcomes.h"
#include "rules/strong/Evaluator.h"

namespace bg {

GameOutcomes CubeChances(const Evaluator& evaluator, const Board& board,
                         const OutcomeValues& values);

}  // namespace bg
