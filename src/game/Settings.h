// Settings: the player's choices on the settings screen that no other screen keeps, stored
// as preferences beside the names: the language (empty: the device's), the sound on or off
// and its volume, and whether a forced move plays itself (when the throw leaves a person
// exactly one legal move, it is played for them). The animation speed (Pace) and the
// computer's level (ComputerLevel) keep their own keys, shared with the setup screen.
#pragma once

#include <string>
#include <vector>

namespace bg::platform {
class PreferenceStore;
}

namespace bg {

struct Settings {
    static constexpr const char* kLanguageKey = "Language";
    static constexpr const char* kSoundKey = "AudioOn";
    static constexpr const char* kVolumeKey = "AudioVolume";
    static constexpr const char* kForcedMovesKey = "PlayForcedMoves";
    static constexpr int kVolumeStep = 10;  // percent, the settings screen's - and +
    static constexpr int kFullVolume = 100;

    std::string language;  // one of the game's language codes, or empty for the device's
    bool soundOn = true;
    int volume = kFullVolume;  // percent
    bool playForcedMoves = false;

    // The stored choices; a damaged value reads as the default (an unknown language as the
    // device's, a volume outside 0..100 as the nearest end, a sound setting other than 0 as
    // on).
    static Settings Load(const platform::PreferenceStore& preferences,
                         const std::vector<std::string>& languages);
    void Save(platform::PreferenceStore& preferences) const;
    // The master volume, 0 (silent) to 1.
    float MasterVolume() const;
};

}  // namespace bg
