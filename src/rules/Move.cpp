/*
 * Builds a Move from its parts; the dice list is taken by value and moved in, sparing a second
 * copy.
 */
#include "rules/Move.h"

#include <utility>

namespace bg {

Move::Move(int checkerIndex, int moveToPosition, bool isHit, std::vector<int> diceValuesLeft,
           MoveType moveType)
    : checkerIndex(checkerIndex),
      moveToPosition(moveToPosition),
      isHit(isHit),
      diceValuesLeft(std::move(diceValuesLeft)),
      moveType(moveType) {}

}  // namespace bg
