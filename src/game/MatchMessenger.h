// MatchMessenger: what `Game` sends to the other device in an online match: its throw, its
// chosen move, its doubles and answers, its emojis and the end of its opening. The online match
// component implements it; local matches never call it.
#pragma once

#include "game/MatchMessages.h"

namespace bg {

class MatchMessenger {
public:
    virtual ~MatchMessenger() = default;
    // Sends this device's throw to the other device.
    virtual void SendDice(const DiceMessage& dice) = 0;
    // Sends this device's chosen move to the other device.
    virtual void SendMove(const MoveMessage& move) = 0;
    // Sends this device's double, or its answer to the other device's double.
    virtual void SendCube(const CubeMessage& cube) = 0;
    // The host: the match's length and the score as the next game begins; its opening is
    // then not ready until SendServerReady.
    virtual void SendScore(const ScoreMessage& score) = 0;
    // Sends emoji `emojiIndex` and shows it on this device's own bubble.
    virtual void SendEmoji(int emojiIndex) = 0;
    // The end of this device's opening: the host notes it, the joining device reports it.
    virtual void SendServerReady() = 0;
    virtual void SendClientReady() = 0;
};

}  // namespace bg
