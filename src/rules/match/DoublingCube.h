// DoublingCube: the cube of one game of a match.
//
// It starts in the middle at 1. The player about to throw may offer to double when
// the cube is in play (a match, not the Crawford game), in the middle or on that
// player's side, and below 64. The other player takes (the cube doubles and moves to
// the taker's side) or passes (the game ends; the doubler wins the cube's value before
// the double). Every step that is not allowed is refused with the reason and changes
// nothing, so an offer from the other device that the rules do not allow is refused
// the same way as a tap.
#pragma once

#include <optional>

#include "rules/match/GameResult.h"
#include "rules/match/MatchScore.h"

namespace bg {

enum class CubeRefusal {
    None,            // allowed
    NoCube,          // a single game, or the match is over
    CrawfordGame,    // no doubling in the Crawford game
    NotOnRoll,       // only the player about to throw may double
    OpponentOwnsIt,  // the cube is on the other side
    AtCeiling,       // the cube is at 64
    OfferPending,    // a double waits for its answer
    NoOffer,         // nothing to take or pass
    OwnOffer,        // the doubler cannot answer its own double
};

// A short English text of the reason, for logs and bgtool.
const char* CubeRefusalText(CubeRefusal refusal);

class DoublingCube {
public:
    static constexpr int kMaxValue = 64;
    static constexpr int kCentred = -1;

    DoublingCube() = default;

    // A cube as saved; std::invalid_argument when the parts cannot go together.
    static DoublingCube Restore(int value, int owner, int offeredBy);

    int Value() const { return value_; }
    // The side that owns the cube, or kCentred.
    int Owner() const { return owner_; }
    // The side whose double waits for an answer, or -1.
    int OfferedBy() const { return offeredBy_; }
    bool OfferPending() const { return offeredBy_ != -1; }

    // Whether `side` may double now; `sideAboutToThrow` is the player whose throw
    // comes next (-1 while no throw is due: the opening roll, a turn being played).
    CubeRefusal CanDouble(int side, int sideAboutToThrow, const MatchScore& score) const;
    CubeRefusal Double(int side, int sideAboutToThrow, const MatchScore& score);

    // The answer of `side` to the pending double.
    CubeRefusal CanAnswer(int side) const;
    CubeRefusal Take(int side);
    // The game's result when `side` passes; nullopt (nothing changed) when refused,
    // with the reason in `refusal`.
    std::optional<GameResult> Pass(int side, CubeRefusal* refusal = nullptr);

    bool operator==(const DoublingCube&) const = default;

private:
    int value_ = 1;
    int owner_ = kCentred;
    int offeredBy_ = -1;
};

}  // namespace bg
