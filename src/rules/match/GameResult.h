// GameResult: how one game of a match ended and what it scores.
//
// A game won by bearing off is a single game, a gammon when the loser has borne off
// no checker, a backgammon when the loser has also a checker on the bar or in the
// winner's home board; it scores 1, 2 or 3 times the cube. A passed double ends the
// game at the cube's value before the double.
#pragma once

#include "rules/Board.h"

namespace bg {

enum class GameEnding {
    Single = 1,
    Gammon = 2,
    Backgammon = 3,
};

// The ending of a game that `winner` (0 player 1, 1 player 2) has just won on `board`
// by bearing off its last checker.
GameEnding EndingOf(const Board& board, int winner);

struct GameResult {
    int winner = 0;  // 0 player 1, 1 player 2
    GameEnding ending = GameEnding::Single;
    bool passed = false;  // the loser passed a double
    int points = 1;       // what the game adds to the winner's score

    // A game borne off with the cube at `cube`.
    static GameResult BorneOff(const Board& board, int winner, int cube);
    // A double passed by the loser with the cube at `cube` before the double.
    static GameResult Passed(int winner, int cube);

    bool operator==(const GameResult&) const = default;
};

}  // namespace bg
