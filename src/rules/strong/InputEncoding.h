// InputEncoding: the Basic network's inputs for a position, from the side to move's view.
//
// The side to move is always the mover of the MoverPosition (so it needs no input of
// its own: the network is asked about the mover, whoever that is). For each of the 24
// points and each side four inputs describe the checkers there: 1 from one checker,
// 1 more from two, 1 more from three, and (n - 3) / 2 for n above three. Then each
// side's bar count / 2 and borne-off count / 15, each side's pip count / 100, 1 when
// the sides have passed each other (a pure race), and each side's chance of hitting a
// blot of the other with one roll (HitChance; none in a race). Only the non-zero inputs
// are listed, so the hidden layer adds just their weight rows.
#pragma once

#include "rules/strong/ActiveInputs.h"
#include "rules/strong/MoverPosition.h"

namespace bg {

class InputEncoding {
public:
    static constexpr int kUnitsPerPoint = 4;
    static constexpr int kSideUnits = Board::kPointCount * kUnitsPerPoint;
    static constexpr int kBarUnit = 2 * kSideUnits;  // then the opponent's bar, then off
    static constexpr int kOffUnit = kBarUnit + 2;
    static constexpr int kPipUnit = kOffUnit + 2;
    static constexpr int kRaceUnit = kPipUnit + 2;
    static constexpr int kHitUnit = kRaceUnit + 1;
    static constexpr int kInputCount = kHitUnit + 2;

    // At most one side per point, four inputs each, plus the nine of bar, off, pips,
    // race and hits.
    static constexpr int kMaxActive = kSideUnits + 9;

    static void Encode(const MoverPosition& position, ActiveInputs& active);
};

static_assert(InputEncoding::kInputCount <= 256, "input indices are stored in one byte");
static_assert(InputEncoding::kMaxActive <= ActiveInputs::kCapacity);

}  // namespace bg
