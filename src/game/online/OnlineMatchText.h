// OnlineMatchText: the online match a killed run was playing, as the text a restarted process
// goes back into it from: the session (the sign-in, the lobby, the arrangement), the seat
// (SeatText: the relay, the seat secret, the messages not yet acknowledged, the deals), and
// the game's part (the dice in hand or awaited, and SavedMatchText: the speed and the match).
//
//   backgammon-online 1
//   session TOKEN PLAYER-ID LAN LENGTH OPPONENT-ID READY-HEARD     (TOKEN, PLAYER-ID as bytes)
//   lobby ID CODE HOST-ID | lobby none                             (as bytes)
//   the seat's lines (SeatText)
//   dice DIE DIE AWAITED                                           (0 for a die not in hand)
//   speed normal|fast                                              (SavedMatchText, to its end)
//   backgammon-match 2 ...
//
// READY-HEARD: the host heard the other device's opening end before its own had ended.
// Parse refuses anything else with a KeptTextError or MatchTextError saying what is wrong.
#pragma once

#include <string>
#include <string_view>

#include "game/save/SavedMatch.h"
#include "online/MyNetworkManagerBase.h"

namespace bg {

struct KeptOnlineMatch {
    MyNetworkManagerBase::KeptSession session;
    bool clientReadyHeard = false;
    SavedOnlineMatch game;
};

class OnlineMatchText {
public:
    static constexpr int kVersion = 1;

    static std::string Write(const KeptOnlineMatch& kept);
    static KeptOnlineMatch Parse(std::string_view text);
};

}  // namespace bg
