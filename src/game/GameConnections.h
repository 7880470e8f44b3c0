// GameConnections: what the game reaches outside itself, set by the program before the scene
// loads: its texts; the other device of an online match and the relay's dice (only consulted
// in one), the online session the play and back buttons drive, and the interstitials before
// a local match and on the way back to the menu. A game without the online and ad seams plays
// local matches and shows no ads.
#pragma once

namespace bg {

class AdBreaks;
class DiceDealing;
class LanguageHelper;
class MatchMessenger;
class OnlineSession;

namespace platform {
class SaveStore;
}  // namespace platform

struct GameConnections {
    LanguageHelper* texts = nullptr;  // Awake chooses their language
    MatchMessenger* messenger = nullptr;
    DiceDealing* dealing = nullptr;
    OnlineSession* session = nullptr;
    AdBreaks* adBreaks = nullptr;
    // Where a match played here is kept across runs; none: matches are not kept.
    platform::SaveStore* saveStore = nullptr;
};

}  // namespace bg
