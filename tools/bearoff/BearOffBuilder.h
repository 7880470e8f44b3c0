// BearOffBuilder: computes the bear-off database (rules/strong/BearOffDatabase.h).
//
// One-sided: the sets of checkers in order of their pip count, each from the sets a
// roll can leave it with (fewer pips), playing every roll to the set that needs the
// fewest rolls on average; the chances of being off in exactly n rolls follow. The
// same for the first checker off from fifteen. Two-sided: every pair of small sets in
// order of their pips together, the side to roll taking, for each roll, the play that
// leaves the other side the least chance. The plays of a roll are every final
// position of WholeTurns with no opponent checker in the way.
#pragma once

#include "rules/strong/BearOffDatabase.h"

namespace bg {

class BearOffBuilder {
public:
    // The database of sets of up to `oneSidedCheckers` checkers, with the exact table
    // for up to `twoSidedCheckers` (0 for none).
    static BearOffDatabase Build(int oneSidedCheckers, int twoSidedCheckers);
};

}  // namespace bg
