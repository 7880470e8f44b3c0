// StaticScore: the computer's score of a position where no more dice are played,
// from player 2's side (higher is better for the computer):
//   each player-2 checker on index i below 18            i - 18
//   each player-2 blot on i with a player-1 checker on i or higher     -(2 + i)
//   each player-2 blot in 18..23 while player 1 has n >= 1 on the bar  -5 n
//   each player-2 point in 18..23 while its rearmost checker is on 17 or lower   +8
//   each checker player 2 has borne off                  +15
// The score is a sum over points once the rearmost checker, the highest player-1
// checker and player 1's bar count are known; a quiet move (no hit, no entry, the
// rearmost checker stays) changes none of them, so its score follows from the two
// points it touches.
#pragma once

#include "rules/Board.h"

namespace bg {

class StaticScore {
public:
    explicit StaticScore(const Board& board);

    int Total() const { return total_; }

    // Whether TotalAfter gives the score after this player-2 move on the board.
    bool IsQuiet(const Board& board, int checkerIndex, MoveType moveType, bool isHit) const;

    // The score after a quiet player-2 move on the board this score was made from.
    int TotalAfter(const Board& board, int checkerIndex, int moveToPosition,
                   MoveType moveType) const;

private:
    // What point `index` holding `count` (player 2 negative) adds to the score.
    int PointScore(int index, int count) const;

    int highestEnemy_;  // highest index holding a player-1 checker, -1 for none
    int last_;          // player 2's rearmost checker, 24 for none on the points
    int barPenalty_;
    bool homePointsCount_;
    int total_;
};

}  // namespace bg
