// Move: one checker move as listed by Board::GetValidMoves. A plain value, never
// changed after it is listed. -1 stands for the bar (checkerIndex) and for a checker
// borne off (moveToPosition).
#pragma once

#include <vector>

#include "rules/MoveType.h"

namespace bg {

class Move {
public:
    int checkerIndex;                 // point the checker leaves; -1 when entering from the bar
    int moveToPosition;               // point where the checker ends; -1 when borne off
    bool isHit;                       // the destination held exactly one opponent checker
    std::vector<int> diceValuesLeft;  // values still to play after this move, in given order
    MoveType moveType;

    Move(int checkerIndex, int moveToPosition, bool isHit, std::vector<int> diceValuesLeft,
         MoveType moveType);

    bool operator==(const Move& other) const = default;
};

}  // namespace bg
