/*
 * Holds one game's cube as value_, owner_ and offeredBy_ and moves it through offer and answer.
 * Double records an offer once CanDouble finds no objection; Take or Pass then settles it once
 * CanAnswer agrees. The calls that change the cube run the same checks as the const queries, so a
 * caller can ask first without keeping a second set of rules.
 */
#include "rules/match/DoublingCube.h"

#include <stdexcept>

namespace bg {

// The switch has no default, so a compiler can warn about an enumerator left out; the last return
// serves a value outside the enum.
const char* CubeRefusalText(CubeRefusal refusal) {
    switch (refusal) {
        case CubeRefusal::None:
            return "allowed";
        case CubeRefusal::NoCube:
            return "no cube in a single game or a finished match";
        case CubeRefusal::CrawfordGame:
            return "no doubling in the Crawford game";
        case CubeRefusal::NotOnRoll:
            return "only the player about to throw may double";
        case CubeRefusal::OpponentOwnsIt:
            return "the cube is on the other side";
        case CubeRefusal::AtCeiling:
            return "the cube is at 64";
        case CubeRefusal::OfferPending:
            return "a double waits for its answer";
        case CubeRefusal::NoOffer:
            return "no double to answer";
        case CubeRefusal::OwnOffer:
            return "the doubler cannot answer its own double";
    }
    return "unknown";
}

DoublingCube DoublingCube::Restore(int value, int owner, int offeredBy) {
    // The bit test clears the lowest set bit: 8 & 7 is 0, 6 & 5 is 4. Zero would pass it too,
    // hence the lower bound.
    const bool powerOfTwo = value >= 1 && value <= kMaxValue && (value & (value - 1)) == 0;
    const bool ownerValid = owner == kCentred || owner == 0 || owner == 1;
    const bool offerValid = offeredBy == -1 || offeredBy == 0 || offeredBy == 1;
    // Centred only at 1 and owned only above it; a pending double comes from the
    // owner or from either side of a centred cube, and needs room below the ceiling.
    const bool placeFits = (owner == kCentred) == (value == 1);
    const bool offerFits =
        offeredBy == -1 || ((owner == kCentred || owner == offeredBy) && value < kMaxValue);
    if (!powerOfTwo || !ownerValid || !offerValid || !placeFits || !offerFits) {
        throw std::invalid_argument("doubling cube: value, owner and offer do not fit together");
    }
    DoublingCube cube;
    cube.value_ = value;
    cube.owner_ = owner;
    cube.offeredBy_ = offeredBy;
    return cube;
}

// The first objection found is returned, so reasons that hold for the whole game come before those
// about the turn or the cube's place.
CubeRefusal DoublingCube::CanDouble(int side, int sideAboutToThrow, const MatchScore& score) const {
    if (score.IsSingleGame() || score.Over()) {
        return CubeRefusal::NoCube;
    }
    if (score.IsCrawfordGame()) {
        return CubeRefusal::CrawfordGame;
    }
    if (OfferPending()) {
        return CubeRefusal::OfferPending;
    }
    if (side != sideAboutToThrow) {
        return CubeRefusal::NotOnRoll;
    }
    if (owner_ != kCentred && owner_ != side) {
        return CubeRefusal::OpponentOwnsIt;
    }
    if (value_ >= kMaxValue) {
        return CubeRefusal::AtCeiling;
    }
    return CubeRefusal::None;
}

CubeRefusal DoublingCube::Double(int side, int sideAboutToThrow, const MatchScore& score) {
    const CubeRefusal refusal = CanDouble(side, sideAboutToThrow, score);
    if (refusal == CubeRefusal::None) {
        // The value and owner stay as they are until Take, which is what lets Pass score the old
        // value.
        offeredBy_ = side;
    }
    return refusal;
}

CubeRefusal DoublingCube::CanAnswer(int side) const {
    if (!OfferPending()) {
        return CubeRefusal::NoOffer;
    }
    return side == offeredBy_ ? CubeRefusal::OwnOffer : CubeRefusal::None;
}

CubeRefusal DoublingCube::Take(int side) {
    const CubeRefusal refusal = CanAnswer(side);
    if (refusal == CubeRefusal::None) {
        value_ *= 2;
        // A centred cube doubled by side 0 and taken by side 1 becomes 2 on side 1, which alone
        // may redouble.
        owner_ = side;
        offeredBy_ = -1;
    }
    return refusal;
}

std::optional<GameResult> DoublingCube::Pass(int side, CubeRefusal* refusal) {
    const CubeRefusal answer = CanAnswer(side);
    if (refusal != nullptr) {
        *refusal = answer;
    }
    if (answer != CubeRefusal::None) {
        return std::nullopt;
    }
    // Saved before the offer is cleared, since the doubler is the winner; a cube at 2 offered at 4
    // pays 2.
    const int doubler = offeredBy_;
    offeredBy_ = -1;
    return GameResult::Passed(doubler, value_);
}

}  // namespace bg
