// CheckerInputs: the four inputs that describe one side's checkers on one point, as
// both network encodings give them: 1 from one checker, 1 more from two, 1 more from
// three, and (n - 3) / 2 for n above three.
#pragma once

#include "rules/strong/ActiveInputs.h"

namespace bg {

// Lists the non-zero inputs for `checkers` (one or more) from the unit `base` on.
inline void AddCheckerInputs(ActiveInputs& active, int base, int checkers) {
    constexpr float kStackScale = 0.5f;  // per checker beyond the third
    active.Add(base, 1.0f);
    if (checkers >= 2) {
        active.Add(base + 1, 1.0f);
    }
    if (checkers >= 3) {
        active.Add(base + 2, 1.0f);
    }
    if (checkers >= 4) {
        active.Add(base + 3, kStackScale * static_cast<float>(checkers - 3));
    }
}

}  // namespace bg
