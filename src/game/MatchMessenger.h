// MatchMessenger: what `Game` sends to the other device in an online match (its throw, its
// chosen move, its emojis, the end of its opening), whether this device hosts, and the relay's
// dealing of the dice: no device draws its own. The online match component implements it;
// local matches never call it.
#pragma once

#include <array>
#include <optional>

#include "game/MatchMessages.h"

namespace bg {

class MatchMessenger {
public:
    virtual ~MatchMessenger() = default;
    // Sends this device's throw to the other device.
    virtual void SendDice(const DiceMessage& dice) = 0;
    // Sends this device's chosen move to the other device.
    virtual void SendMove(const MoveMessage& move) = 0;
    // Sends emoji `emojiIndex` and shows it on this device's own bubble.
    virtual void SendEmoji(int emojiIndex) = 0;
    // The end of this device's opening: the host notes it, the joining device reports it.
    virtual void SendServerReady() = 0;
    virtual void SendClientReady() = 0;
    // True on the device that hosts the online session (it plays player 1).
    virtual bool IsServer() const = 0;

    // ---- The dice, dealt by the relay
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
