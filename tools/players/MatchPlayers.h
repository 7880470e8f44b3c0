// MatchPlayers: the levels as players of whole matches (CubePlayer), each a move chooser with the
// cube decisions of its level (rules/match/CubeDecisions.h): the rules' computer with
// the pip-count rule, the strong player with the match equity table and its chances.
#pragma once

#include <cstdint>
#include <memory>

#include "Level.h"
#include "rules/MoveChooser.h"
#include "rules/match/DoublingCube.h"
#include "rules/match/MatchScore.h"

namespace bg {

class CubePlayer {
public:
    virtual ~CubePlayer() = default;

    virtual MoveChooser& Mover() = 0;
    // Before each of its turns: the score and the cube the turn is played at.
    virtual void StartTurn(const MatchScore& score, const DoublingCube& cube, int side) = 0;
    // Whether the side to move on `board`, about to throw, doubles.
    virtual bool Doubles(const Board& board, const MatchScore& score, const DoublingCube& cube) = 0;
    // Whether this player takes the double of the side to move on `board`.
    virtual bool Takes(const Board& board, const MatchScore& score, const DoublingCube& cube) = 0;
};

// The levels that play matches.
bool PlaysMatches(Level level);

// A match player of `level` (normal or strong; strong needs the current evaluator).
std::unique_ptr<CubePlayer> MakeCubePlayer(Level level, const Evaluators& evaluators);

}  // namespace bg
