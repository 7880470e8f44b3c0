/*
 * Decides whether the side on roll doubles and whether the other side takes. Strong compares
 * equities worked out from the winning chances, while Normal uses only the pip counts and the
 * match score. Neither changes the cube or the score.
 */
#include "rules/match/CubeDecisions.h"

#include <algorithm>

namespace bg {

CubeDecision CubeDecisions::Strong(const MatchEquityTable& table, const MatchScore& score,
                                   const DoublingCube& cube, int onRoll,
                                   const GameOutcomes& chances) {
    CubeDecision decision;
    // A double onRoll has already offered also counts, so its take or pass can still be judged.
    const bool mayDouble = cube.CanDouble(onRoll, onRoll, score) == CubeRefusal::None ||
                           (cube.OfferedBy() == onRoll && score.CubeInPlay());
    if (!mayDouble) {
        decision.doubles = false;
        return decision;
    }
    const int value = cube.Value();
    // Relative to onRoll: -1 centred, 0 its own, 1 the opponent's.
    const int owner = cube.Owner() == DoublingCube::kCentred ? -1 : cube.Owner() == onRoll ? 0 : 1;
    const LiveCube model = table.GameModel(score, onRoll);
    const auto blended = [&](int cubeValue, int cubeOwner) {
        const double dead = table.Values(score, cubeValue, onRoll).Equity(chances);
        const double live =
            model.Equity(cubeValue, cubeOwner, model.DeadCubeChance(cubeValue, dead));
        return kCubeEfficiency * live + (1.0 - kCubeEfficiency) * dead;
    };
    decision.noDouble = blended(value, owner);
    // A taken double leaves the opponent owning a cube of twice the value.
    decision.doubleTake = blended(2 * value, 1);
    decision.doublePass = model.YPasses(value);
    // The opponent picks the answer worse for onRoll: with 0.5 undoubled, 0.7 taken and 0.6
    // passed, onRoll doubles and the opponent passes. Equal values mean no double, but a take.
    decision.doubles = std::min(decision.doubleTake, decision.doublePass) > decision.noDouble;
    decision.takes = decision.doubleTake <= decision.doublePass;
    return decision;
}

CubeDecision CubeDecisions::Normal(const Board& board, const MatchScore& score,
                                   const DoublingCube& cube) {
    CubeDecision decision;
    const int onRoll = board.player1Turn ? 0 : 1;
    const int opponent = 1 - onRoll;
    const double ownPips = board.PipCount(onRoll);
    // A share of the mover's own pips: 100 against 110 is a lead of 0.1. The floor of 1 avoids
    // dividing by zero.
    const double lead = (board.PipCount(opponent) - ownPips) / std::max(ownPips, 1.0);
    const bool postCrawford = score.Stage() == MatchScore::Crawford::After;
    const bool trailerPostCrawford = postCrawford && score.Away(opponent) == 1;
    const bool leaderPostCrawford = postCrawford && score.Away(onRoll) == 1;
    const bool cubeWinsIt = cube.Value() >= score.Away(onRoll);
    const bool mayDouble = cube.CanDouble(onRoll, onRoll, score) == CubeRefusal::None;
    const double needed = cube.Owner() == onRoll ? kRedoubleLead : kDoubleLead;
    decision.doubles =
        mayDouble && !cubeWinsIt && !leaderPostCrawford && (trailerPostCrawford || lead >= needed);
    // A pass gives onRoll the present cube value, so at cube 2 with two points to go the opponent
    // takes however far behind.
    const bool passLosesTheMatch = cube.Value() >= score.Away(onRoll);
    decision.takes = passLosesTheMatch || leaderPostCrawford || lead <= kTakeLead;
    return decision;
}

}  // namespace bg
