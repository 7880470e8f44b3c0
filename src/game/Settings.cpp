/*
 * Reads the player's settings from the preference store, replacing missing or unusable values with
 * defaults, and writes them back. MasterVolume joins the sound switch and the volume into one
 * factor.
 */
#include "game/Settings.h"

#include <algorithm>

#include "platform/PreferenceStore.h"

namespace bg {

Settings Settings::Load(const platform::PreferenceStore& preferences,
                        const std::vector<std::string>& languages) {
    Settings settings;
    const std::string language = preferences.GetString(kLanguageKey, "");
    // A stored language that is not among `languages` is ignored, leaving the default.
    if (std::find(languages.begin(), languages.end(), language) != languages.end()) {
        settings.language = language;
    }
    settings.soundOn = preferences.GetInt(kSoundKey, 1) != 0;
    settings.volume = std::clamp(preferences.GetInt(kVolumeKey, kFullVolume), 0, kFullVolume);
    settings.playForcedMoves = preferences.GetInt(kForcedMovesKey, 0) == 1;
    return settings;
}

void Settings::Save(platform::PreferenceStore& preferences) const {
    // Removing the key makes the next Load find no choice.
    if (language.empty()) {
        preferences.DeleteKey(kLanguageKey);
    } else {
        preferences.SetString(kLanguageKey, language);
    }
    preferences.SetInt(kSoundKey, soundOn ? 1 : 0);
    preferences.SetInt(kVolumeKey, volume);
    preferences.SetInt(kForcedMovesKey, playForcedMoves ? 1 : 0);
    preferences.Save();
}

float Settings::MasterVolume() const {
    // Switching sound off leaves `volume` as it was. The casts matter: integer division would give
    // 0 for any volume below full.
    return soundOn ? static_cast<float>(volume) / static_cast<float>(kFullVolume) : 0.0f;
}

}  // namespace bg
