// CubeDecisions: when the computer doubles, takes and passes.
//
// The strong level decides from the match score with the match equity table and the
// evaluator's five chances for the side on roll. The chances give the game's worth
// with the cube left where it is ("dead"); the LiveCube model gives its worth when the
// cube will be used at the best moments ("live"). A real cube is less than fully live
// (a player is sometimes too good or loses the market), so the equity of each choice
// is the usual blend x * live + (1 - x) * dead with the cube efficiency x = 0.68. The
// side on roll doubles when both answers leave it better off than not doubling; the
// opponent takes when taking leaves it more than passing does.
//
// The normal level follows a simple race rule on the pip counts ("8-9-12"): with a
// lead of at least 8% of its own count it doubles, 9% to redouble, and the opponent
// takes while the doubler leads by at most 12%. At the match score: it doubles at
// once as the trailer post-Crawford, never when the cube already gives it the match
// or when it is the leader post-Crawford, and takes whenever a pass would lose the
// match.
#pragma once

#include "rules/Board.h"
#include "rules/GameOutcomes.h"
#include "rules/match/DoublingCube.h"
#include "rules/match/MatchEquityTable.h"
#include "rules/match/MatchScore.h"

namespace bg {

struct CubeDecision {
    bool doubles = false;  // the side on roll should double
    bool takes = true;     // its opponent should take a double
    // The side on roll's chance of winning the match after each choice (strong level;
    // zero for the normal level's rule).
    double noDouble = 0.0;
    double doubleTake = 0.0;
    double doublePass = 0.0;
};

class CubeDecisions {
public:
    static constexpr double kCubeEfficiency = 0.68;
    static constexpr double kDoubleLead = 0.08;
    static constexpr double kRedoubleLead = 0.09;
    static constexpr double kTakeLead = 0.12;

    // The strong level's decision for `onRoll` before it throws, with `chances` the
    // evaluator's for `onRoll`; doubles is false when the cube may not be turned.
    static CubeDecision Strong(const MatchEquityTable& table, const MatchScore& score,
                               const DoublingCube& cube, int onRoll, const GameOutcomes& chances);

    // The normal level's rule for the side to move on `board` (about to throw).
    static CubeDecision Normal(const Board& board, const MatchScore& score,
                               const DoublingCube& cube);
};

}  // namespace bg
