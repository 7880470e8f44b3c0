/*
 * Finds where a turn can end by playing it one value at a time, depth first. List empties the
 * state a search shares (the path, the finals and two sets of seen positions) and starts Search,
 * which gets steps from ListSteps, applies each with After and recurses with the values left.
 * Where no step remains, Reached stores the position with the path that led there. StandardShape
 * has to go over the finished list before StandardOnly can judge one final, because the rule
 * depends on what the other plays achieve.
 */
#include "rules/strong/WholeTurns.h"

#include <algorithm>

namespace bg {

namespace {

constexpr int kHomeSize = 6;

bool AllHome(const MoverPosition& position) {
    if (position.bar[0] > 0) {
        return false;
    }
    for (int k = kHomeSize; k < Board::kPointCount; ++k) {
        if (position.points[k] > 0) {
            return false;
        }
    }
    return true;
}

// The point a bear-off with `die` takes a checker from, or -1: the exact point, or
// the highest occupied one below it when no checker stands higher.
int BearOffPoint(const MoverPosition& position, int die) {
    // A die of 5 looks at index 4. If that is empty, a checker on index 5 rules the bear-off out;
    // otherwise the highest checker below goes, say from index 2. Only meaningful once AllHome
    // holds, since nothing beyond index 5 is looked at.
    const int exact = die - 1;
    if (position.points[exact] > 0) {
        return exact;
    }
    for (int k = exact + 1; k < kHomeSize; ++k) {
        if (position.points[k] > 0) {
            return -1;
        }
    }
    for (int k = exact - 1; k >= 0; --k) {
        if (position.points[k] > 0) {
            return k;
        }
    }
    return -1;
}

}  // namespace

int WholeTurns::ListSteps(const MoverPosition& position, const Dice& dice, bool moverIsPlayer1,
                          Step* out) {
    // The list repeats equal values; their steps are the same, so each is taken once.
    std::array<int, 2> values{};
    int valueCount = 0;
    for (int k = 0; k < dice.count && valueCount < 2; ++k) {
        if (valueCount == 0 || values[0] != dice.values[k]) {
            values[valueCount++] = dice.values[k];
        }
    }

    int count = 0;
    // A checker on the bar must enter before anything else moves, so no other steps are listed,
    // even when no entry is open.
    if (position.bar[0] > 0) {
        for (int v = 0; v < valueCount; ++v) {
            if (position.points[MoverPosition::kBarIndex - values[v]] >= -1) {
                out[count++] = {MoverPosition::kBarIndex, static_cast<std::int8_t>(values[v])};
            }
        }
        return count;
    }
    for (int v = 0; v < valueCount; ++v) {
        const int die = values[v];
        for (int i = 0; i < Board::kPointCount; ++i) {
            const int k = MoverPosition::BoardIndex(i, moverIsPlayer1);
            // A count of -1 is a single opposing checker, which may be hit; -2 or lower blocks the
            // point.
            if (position.points[k] > 0 && k - die >= 0 && position.points[k - die] >= -1) {
                out[count++] = {static_cast<std::int8_t>(k), static_cast<std::int8_t>(die)};
            }
        }
    }
    if (AllHome(position)) {
        for (int v = 0; v < valueCount; ++v) {
            const int from = BearOffPoint(position, values[v]);
            if (from >= 0) {
                out[count++] = {static_cast<std::int8_t>(from),
                                static_cast<std::int8_t>(values[v])};
            }
        }
    }
    return count;
}

// Does not check that the step is legal; it relies on steps from ListSteps. A bear-off with a
// larger value than needed also works: from index 2 with a 5, `to` is -3.
MoverPosition WholeTurns::After(const MoverPosition& position, Step step) {
    MoverPosition next = position;
    if (step.from == MoverPosition::kBarIndex) {
        --next.bar[0];
    } else {
        --next.points[step.from];
    }
    const int to = step.from - step.die;
    if (to < 0) {
        ++next.off[0];
    } else if (next.points[to] == -1) {
        next.points[to] = 1;
        ++next.bar[1];
    } else {
        ++next.points[to];
    }
    return next;
}

namespace {

// The values a path of `steps` plays, counting a bear-off of the last checker as all.
int ValuesPlayed(const WholeTurns::Final& final, const WholeTurns::Dice& dice) {
    return final.position.off[0] == Board::kCheckersPerSide ? dice.count : final.stepCount;
}

}  // namespace

void WholeTurns::Reached(const MoverPosition& position, int depth) {
    if (ended_.Insert(position)) {
        Final& final = finals_.emplace_back();
        final.position = position;
        // The whole array is copied, so entries from stepCount on may be left over from other
        // paths and must not be read.
        final.steps = path_;
        final.stepCount = depth;
        return;
    }
    // Met again by another path, with other values left (rare): keep the longer path,
    // or of single steps the larger value.
    for (Final& final : finals_) {
        if (final.position == position) {
            // With 6-5 and the last checker on index 5, the 6 bears it off in one step, while 5
            // then 6 ends in the same position in two; the two-step path replaces the first, and
            // the final keeps its place in the list.
            if (depth > final.stepCount ||
                (depth == 1 && final.stepCount == 1 && path_[0].die > final.steps[0].die)) {
                final.steps = path_;
                final.stepCount = depth;
            }
            return;
        }
    }
}

WholeTurns::Shape WholeTurns::StandardShape(const std::vector<Final>& finals, const Dice& dice) {
    Shape shape;
    // Stays 0 unless there are two values, and no step plays a 0.
    const int larger = dice.count == 2 ? std::max(dice.values[0], dice.values[1]) : 0;
    for (const Final& final : finals) {
        shape.mostValues = std::max(shape.mostValues, ValuesPlayed(final, dice));
        shape.largerPlayable =
            shape.largerPlayable || (final.stepCount >= 1 && final.steps[0].die == larger);
    }
    return shape;
}

bool WholeTurns::StandardOnly(const Final& final, const Dice& dice, const Shape& shape) {
    if (ValuesPlayed(final, dice) < shape.mostValues) {
        return false;
    }
    const bool twoValues = dice.count == 2 && dice.values[0] != dice.values[1];
    // With 6-3, when either value can be played but not both, only the finals that played the 6
    // pass.
    if (twoValues && shape.mostValues == 1 && shape.largerPlayable &&
        final.position.off[0] != Board::kCheckersPerSide) {
        return final.steps[0].die == std::max(dice.values[0], dice.values[1]);
    }
    return true;
}

const std::vector<WholeTurns::Final>& WholeTurns::List(const MoverPosition& start, const Dice& dice,
                                                       bool moverIsPlayer1) {
    moverIsPlayer1_ = moverIsPlayer1;
    // These are cleared together: a position left in ended_ would make Reached look for a final
    // that is gone, and it would be lost.
    finals_.clear();
    searched_.Clear();
    ended_.Clear();
    Search(start, dice, 0);
    return finals_;
}

void WholeTurns::Search(const MoverPosition& position, const Dice& dice, int depth) {
    std::array<Step, kMaxSteps> steps;
    const int count =
        dice.count == 0 ? 0 : ListSteps(position, dice, moverIsPlayer1_, steps.data());
    if (count == 0) {
        Reached(position, depth);
        return;
    }
    for (int s = 0; s < count; ++s) {
        const MoverPosition next = After(position, steps[s]);
        const Dice left = dice.WithoutFirst(steps[s].die);
        // Unused dice slots stay zero, so equal states give equal keys.
        StateKey key{next, {}};
        for (int k = 0; k < left.count; ++k) {
            key.dice[k] = left.values[k];
        }
        // The same values left means the same number played, so skipping a known state cannot miss
        // a longer path.
        if (searched_.Insert(key)) {
            path_[depth] = steps[s];
            Search(next, left, depth + 1);
        }
    }
}

}  // namespace bg
