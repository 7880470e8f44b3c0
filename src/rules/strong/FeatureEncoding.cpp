/*
 * Turns a position into the sparse input list of a network: four inputs per occupied point, then
 * eleven features for each side. SideFeatures reads everything from the mover's view, so Encode
 * gets the opponent's features by calling it on the turned position. One pass over the points
 * gathers the counts, while HitChance and EscapeRolls supply the two features that depend on the
 * dice.
 */
#include "rules/strong/FeatureEncoding.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "rules/strong/CheckerInputs.h"
#include "rules/strong/HitChance.h"

namespace bg {

namespace {

constexpr int kHomeSize = 6;
constexpr int kOtherHome = Board::kPointCount - kHomeSize;  // the other side's home board
constexpr int kBarPips = 25;
// A checker on the bar needs 25 pips to bear off but 19 to reach its home board.
constexpr int kBarHomePips = kBarPips - kHomeSize;
constexpr int kEscapeReach = 12;

// The features of the mover of `view`, in the order of the header.
std::array<float, FeatureEncoding::kFeaturesPerSide> SideFeatures(const MoverPosition& view) {
    const int bar = view.bar[0];
    int pips = kBarPips * bar;
    int homePips = kBarHomePips * bar;
    int outside = bar;
    int back = bar;
    int homePoints = 0;
    int anchors = 0;
    int prime = 0;
    int run = 0;
    int rearmost = bar > 0 ? MoverPosition::kBarIndex : -1;
    for (int k = 0; k < Board::kPointCount; ++k) {
        const int count = view.points[k];
        // This stands before the skip of empty and opposing points, because those must break the
        // run: points 4, 5 and 7 held give a prime of 2, not 3.
        run = count >= 2 ? run + 1 : 0;
        prime = std::max(prime, run);
        if (count <= 0) {
            continue;
        }
        rearmost = std::max(rearmost, k);
        pips += count * (k + 1);
        if (k >= kHomeSize) {
            outside += count;
            homePips += count * (k - kHomeSize + 1);
        }
        if (k >= kOtherHome) {
            back += count;
            anchors += count >= 2 ? 1 : 0;
        }
        homePoints += k < kHomeSize && count >= 2 ? 1 : 0;
    }
    // A side with no checker left on the board or the bar has nothing to trap, so it gets the full
    // 36, and EscapeRolls is not called with -1.
    const float escapes = rearmost < 0 ? 36.0f : static_cast<float>(EscapeRolls(view, rearmost));
    return {0.5f * static_cast<float>(bar),
            static_cast<float>(view.off[0]) / Board::kCheckersPerSide,
            0.01f * static_cast<float>(pips),
            HitChance(view),
            escapes / 36.0f,
            static_cast<float>(prime) / 6.0f,
            static_cast<float>(homePoints) / 6.0f,
            static_cast<float>(anchors) / 3.0f,
            static_cast<float>(back) / 5.0f,
            static_cast<float>(outside) / Board::kCheckersPerSide,
            0.01f * static_cast<float>(homePips)};
}

}  // namespace

int EscapeRolls(const MoverPosition& position, int from) {
    // The mover travels towards lower indices, so the scan starts at the far end of the reach and
    // stops at the first point held. Landing below that one means having passed all the others
    // too. With `from` 23 and only point 17 held, 20 rolls escape: the nine non-doubles of 7 pips
    // or more count 2 each, and 4-4 and 5-5 count 1 each, while 6-6 is stopped on 17 at its first
    // step.
    int lowestBlock = -1;
    for (int k = std::max(0, from - kEscapeReach); k < from; ++k) {
        if (position.points[k] <= -2) {
            lowestBlock = k;
            break;
        }
    }
    if (lowestBlock < 0) {
        return 36;
    }
    // Negative points lie beyond the last point, where nothing can block; testing them first also
    // keeps the array index in range.
    const auto open = [&position](int point) { return point < 0 || position.points[point] >= -1; };
    const auto past = [lowestBlock](int point) { return point < lowestBlock; };
    int rolls = 0;
    for (int a = 1; a <= 6; ++a) {
        for (int b = a; b <= 6; ++b) {
            bool escapes = false;
            if (a == b) {
                // The loop ends at the first closed stop, since later steps of the double would
                // have to go through it.
                for (int step = 1, at = from - a; step <= 4 && open(at); ++step, at -= a) {
                    if (past(at)) {
                        escapes = true;
                        break;
                    }
                }
            } else {
                const int both = from - a - b;
                // One die may be enough by itself. With both, the landing point and at least one
                // of the two stops between must be open, as the dice can be played in either
                // order.
                escapes = (open(from - a) && past(from - a)) ||
                          (open(from - b) && past(from - b)) ||
                          (past(both) && open(both) && (open(from - a) || open(from - b)));
            }
            rolls += escapes ? (a == b ? 1 : 2) : 0;
        }
    }
    return rolls;
}

void FeatureEncoding::Encode(const MoverPosition& position, ActiveInputs& active) {
    active.count = 0;
    for (int k = 0; k < Board::kPointCount; ++k) {
        const int count = position.points[k];
        if (count == 0) {
            continue;
        }
        // The mover's block comes first, then the opponent's, 96 units on. Five opposing checkers
        // on point 2 start at 96 + 2 * 4 = 104: units 104 to 106 get 1 and unit 107 gets (5 - 3) /
        // 2 = 1.
        const int base = (count > 0 ? 0 : kSideUnits) + k * kUnitsPerPoint;
        AddCheckerInputs(active, base, count > 0 ? count : -count);
    }
    const std::array<std::array<float, kFeaturesPerSide>, 2> features = {
        SideFeatures(position), SideFeatures(position.Turned())};
    for (int side = 0; side < 2; ++side) {
        for (int f = 0; f < kFeaturesPerSide; ++f) {
            if (features[side][f] != 0.0f) {
                active.Add(kFeatureUnit + side * kFeaturesPerSide + f, features[side][f]);
            }
        }
    }
}

}  // namespace bg
