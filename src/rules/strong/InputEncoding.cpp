/*
 * Writes a position as the sparse input list of the Basic network. One pass over the points adds
 * the checker inputs and at the same time gathers both pip counts and each side's rearmost
 * checker. The bar, borne-off and pip inputs follow, and then either the race flag or the two hit
 * chances, never both.
 */
#include "rules/strong/InputEncoding.h"

#include <algorithm>
#include <array>

#include "rules/strong/CheckerInputs.h"
#include "rules/strong/HitChance.h"

namespace bg {

namespace {

constexpr float kBarScale = 0.5f;
constexpr float kOffScale = 1.0f / Board::kCheckersPerSide;
constexpr float kPipScale = 0.01f;
constexpr int kBarPip = 25;

}  // namespace

void InputEncoding::Encode(const MoverPosition& position, ActiveInputs& active) {
    active.count = 0;
    // The mover's checker on k has k + 1 pips to go, the opponent's 24 - k.
    std::array<int, 2> pips = {kBarPip * position.bar[0], kBarPip * position.bar[1]};
    // The starting values stand for a side with no checker on the points: beyond the far end when
    // it is on the bar, so max and min below cannot replace it, or past its own home when it has
    // none there either.
    int moverRearmost = position.bar[0] > 0 ? Board::kPointCount : -1;
    int opponentRearmost = position.bar[1] > 0 ? -1 : Board::kPointCount;
    for (int k = 0; k < Board::kPointCount; ++k) {
        const int count = position.points[k];
        if (count == 0) {
            continue;
        }
        if (count > 0) {
            pips[0] += count * (k + 1);
            moverRearmost = std::max(moverRearmost, k);
        } else {
            pips[1] += -count * (Board::kPointCount - k);
            opponentRearmost = std::min(opponentRearmost, k);
        }
        const int base = (count > 0 ? 0 : kSideUnits) + k * kUnitsPerPoint;
        AddCheckerInputs(active, base, count > 0 ? count : -count);
    }
    for (int side = 0; side < 2; ++side) {
        if (position.bar[side] > 0) {
            active.Add(kBarUnit + side, kBarScale * position.bar[side]);
        }
        if (position.off[side] > 0) {
            active.Add(kOffUnit + side, kOffScale * position.off[side]);
        }
        if (pips[side] > 0) {
            active.Add(kPipUnit + side, kPipScale * pips[side]);
        }
    }
    if (moverRearmost < opponentRearmost) {
        active.Add(kRaceUnit, 1.0f);
        return;  // nobody can hit any more
    }
    // HitChance answers for the mover, so the opponent's chance is asked of the turned position.
    const std::array<float, 2> hits = {HitChance(position), HitChance(position.Turned())};
    for (int side = 0; side < 2; ++side) {
        if (hits[side] > 0.0f) {
            active.Add(kHitUnit + side, hits[side]);
        }
    }
}

}  // namespace bg
