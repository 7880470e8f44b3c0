// HitChance: the share of the 36 rolls with which the mover could hit at least one of
// the opponent's blots, an input of the network.
//
// A roll hits a blot when one checker can reach it with one value, with both values
// of a roll (stopping after either on a point the opponent does not hold), or with
// two to four values of a double (stopping only on such points). It is a quick
// estimate: a checker on the bar shoots from the bar as if it were free to, and the
// other moves of the roll are not considered.
#pragma once

#include "rules/strong/MoverPosition.h"

namespace bg {

float HitChance(const MoverPosition& position);

}  // namespace bg
