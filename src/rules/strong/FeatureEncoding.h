// FeatureEncoding: the Outcomes networks' inputs for a position, from the side to
// move's view (see MoverPosition).
//
// For each of the 24 points and each side the four inputs of the raw board (1 from one
// checker, 1 more from two, 1 more from three, (n - 3) / 2 for n above three), then for
// each side, seen from that side, what players count:
//   bar / 2, borne off / 15, pips / 100,
//   the share of the 36 rolls that hit a blot of the other side (HitChance),
//   the share with which its rearmost checker escapes (EscapeRolls),
//   its longest prime (points of two or more in a row) / 6,
//   its points in its home board / 6, its anchors in the other's home board / 3,
//   its checkers on the bar or in the other's home board / 5 (the backgammon risk),
//   its checkers not yet home / 15, and the pips they need to come home / 100.
// Only the non-zero inputs are listed.
#pragma once

#include "rules/strong/ActiveInputs.h"
#include "rules/strong/MoverPosition.h"

namespace bg {

class FeatureEncoding {
public:
    static constexpr int kUnitsPerPoint = 4;
    static constexpr int kSideUnits = Board::kPointCount * kUnitsPerPoint;
    static constexpr int kFeaturesPerSide = 11;
    static constexpr int kFeatureUnit = 2 * kSideUnits;  // the mover's, then the opponent's
    static constexpr int kInputCount = kFeatureUnit + 2 * kFeaturesPerSide;

    static void Encode(const MoverPosition& position, ActiveInputs& active);
};

// The number of the 36 rolls with which the mover's checker on `from` (kBarIndex for
// the bar) gets past every point the opponent holds within 12 pips in front of it,
// stopping only on points the opponent does not hold; 36 when none stands there. The
// checker may be a stand-in: `from` need not hold one.
int EscapeRolls(const MoverPosition& position, int from);

static_assert(FeatureEncoding::kInputCount <= 256, "input indices are stored in one byte");
// One side per point, four inputs each, and the features.
static_assert(FeatureEncoding::kSideUnits + 2 * FeatureEncoding::kFeaturesPerSide <=
              ActiveInputs::kCapacity);

}  // namespace bg
