// bg-bearoff: writes the bear-off database the build ships (ai/bearoff.bgdb).
// Usage: bg-bearoff OUT_FILE [ONE_SIDED_CHECKERS [TWO_SIDED_CHECKERS]]   (default 15 6)
#include <cstdlib>
#include <iostream>
#include <string>

#include "BearOffBuilder.h"

// Exit status 2 means bad arguments, 1 a failure while building or saving.
int main(int argc, char** argv) {
    if (argc < 2 || argc > 4) {
        std::cerr << "usage: bg-bearoff OUT_FILE [ONE_SIDED_CHECKERS [TWO_SIDED_CHECKERS]]\n";
        return 2;
    }
    const int oneSided = argc > 2 ? std::atoi(argv[2]) : 15;
    const int twoSided = argc > 3 ? std::atoi(argv[3]) : 6;
    // The two-sided default of 6 is checked as well, so a one-sided count below 6 needs an
    // explicit second count: 4 alone is refused, 4 4 passes this comparison. Text that is no
    // number reads as 0, which the one-sided range refuses.
    if (oneSided < 1 || oneSided > 15 || twoSided < 0 || twoSided > oneSided ||
        twoSided > bg::BearOffDatabase::kMaxTwoSidedCheckers) {
        std::cerr << "bg-bearoff: one-sided checkers 1..15, two-sided 0.."
                  << bg::BearOffDatabase::kMaxTwoSidedCheckers << " and at most the one-sided\n";
        return 2;
    }
    try {
        bg::BearOffBuilder::Build(oneSided, twoSided).Save(argv[1]);
    } catch (const std::exception& error) {
        std::cerr << "bg-bearoff: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
