// DiceDealing: the relay's dealing of the dice in an online match, where no device draws its
// own: this device asks for the dice of its throw, takes the deal the other device's throw
// must carry, reports a throw that was not dealt, and has a won match's deals checked. The
// online match component implements it; local matches never call it.
#pragma once

#include <array>
#include <optional>

namespace bg {

class DiceDealing {
public:
    virtual ~DiceDealing() = default;
    // Asks for the dice of this device's throw; they come through MatchController::DiceDealt.
    virtual void RequestDice() = 0;
    // The dice dealt for the other device's throw that has just arrived: the first deal it
    // asked for since its previous throw and since this device last sent its throw or a
    // move, taken now; nullopt when it asked for none.
    virtual std::optional<std::array<int, 2>> TakeOpponentDice() = 0;
    // The other device threw dice it was not dealt: the match is left.
    virtual void ReportBrokenRules() = 0;
    // This device's match has been won: every deal of it is checked once the relay has
    // revealed its seed (MatchController::ShowDiceVerified when they all hold).
    virtual void EndDealing() = 0;
};

}  // namespace bg
