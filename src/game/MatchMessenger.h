// MatchMessenger: the online hooks of a match. The online session component implements it;
// `Game` calls it only in an online match (sending the throw and the chosen move, asking
// whether this device hosts). Local matches never touch it.
#pragma once

#include <string>

namespace bg {

class MatchMessenger {
public:
    virtual ~MatchMessenger() = default;
    // Sends a dice text ("1"/"2", "---", die 0, "---", die 1) to the other device.
    virtual void SendDice(const std::string& dice) = 0;
    // Sends a move text ("1"/"2", "---", index in the current move list) to the other device.
    virtual void SendMove(const std::string& move) = 0;
    // True on the device that hosts the online session (it plays player 1).
    virtual bool IsServer() const = 0;
};

}  // namespace bg
