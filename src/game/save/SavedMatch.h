// SavedMatch: what the game keeps of a match being played so that the next start goes
// straight back into it: the match itself and the animation speed it is played at. Its text
// is the payload of the save slot (which adds the length, the checksum and the version):
//
//   speed normal|fast
//   backgammon-match 2 ...      the match as MatchText writes it, to its end
//
// Parse refuses anything else with a MatchTextError saying what is wrong; the match text is
// checked by MatchText (and so by the rules, action by action).
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "game/MatchMessages.h"
#include "game/Pace.h"
#include "game/match/Match.h"

namespace bg {

struct SavedMatch {
    Match match;
    AnimationSpeed speed = AnimationSpeed::Normal;
    bool operator==(const SavedMatch&) const = default;
};

// An online match as a restarted process goes back into it: the match at its speed, and the
// dice of the coming throw that this device holds (dealt to it by the relay, or the other
// device's throw being staged; kDieNotThrown for none) or awaits from the relay. The online
// side keeps it, with the seat, where the program keeps its saves.
struct SavedOnlineMatch {
    SavedMatch kept;
    std::array<int, 2> diceInHand{kDieNotThrown, kDieNotThrown};
    bool diceAwaited = false;
    bool operator==(const SavedOnlineMatch&) const = default;
};

class SavedMatchText {
public:
    static std::string Write(const SavedMatch& saved);
    // Throws MatchTextError.
    static SavedMatch Parse(std::string_view text);
};

}  // namespace bg
