// The menus' choices kept as preferences: the sound and its volume, the display language and
// the forced moves (the settings screen's), and the setup screens' animation speed, computer
// level and match length, each shown as chosen.
#include <algorithm>

#include "engine/Component.h"
#include "engine/Image.h"
#include "engine/Label.h"
#include "engine/Scene.h"
#include "game/ComputerOpponent.h"
#include "game/LanguageHelper.h"
#include "game/MenuScreens.h"
#include "rules/match/MatchScore.h"

namespace bg {

namespace {

// Read by RestoreChoices and written by MatchLengthPressed; under another name, lengths already
// stored would no longer be found.
constexpr const char* kMatchLengthKey = "MatchLength";

// Guards both ways in: a length read from the preferences and one passed by a press.
bool IsMatchLength(int length) {
    const auto& lengths = MatchSetup::kLengths;
    return std::find(lengths.begin(), lengths.end(), length) != lengths.end();
}

}  // namespace

// Each choice is set before its Show method runs, because those methods light the button that
// matches the current state. The computer's level is only shown here, as `computer_` already holds
// it.
void MenuScreens::RestoreChoices() {
    // Anything but the fast setting's value is the normal pace.
    pace_.speed = host_.GetScene().Preferences().GetInt(Pace::kPreferenceKey, 0) ==
                          static_cast<int>(AnimationSpeed::Fast)
                      ? AnimationSpeed::Fast
                      : AnimationSpeed::Normal;
    ShowAnimationSpeed();
    ShowComputerLevel();
    const int stored =
        host_.GetScene().Preferences().GetInt(kMatchLengthKey, MatchScore::kSingleGame);
    // A stored number that is not on offer counts as a single game. It is not written back, so the
    // preference stays as it was until a length is pressed.
    choice_.matchLength = IsMatchLength(stored) ? stored : MatchScore::kSingleGame;
    ShowMatchLength();
}

// ---- Sound, speed and level -----------------------------------------------------------------

void MenuScreens::AudioButtonPressed(bool toggle) {
    // With `toggle` the call only flips the sound through SoundChosen, which saves it and calls
    // back here with false; that second call does the applying below.
    if (toggle) {
        SoundChosen(!settings_.soundOn);
        return;
    }
    host_.GetScene().Audio().SetMasterVolume(settings_.MasterVolume());
    if (audioButton != nullptr) {
        audioButton->picture = audioSprites[settings_.soundOn ? 1 : 0];
    }
}

// ---- Settings

void MenuScreens::LanguageChosen(const std::string& code) {
    const std::vector<std::string>& languages = seams_.texts->Languages();
    // An empty code passes unchecked; any other must be in the list, or the language and the saved
    // settings stay as they are.
    if (!code.empty() && std::find(languages.begin(), languages.end(), code) == languages.end()) {
        return;
    }
    settings_.language = code;
    settings_.Save(host_.GetScene().Preferences());
    // Every text the menus show now, in the new language.
    ChooseLanguage();
    SetNamePlaceholders();
    // These fetch their words as they run, so they come after ChooseLanguage.
    ShowAnimationSpeed();
    ShowComputerLevel();
    ShowMatchLength();
}

void MenuScreens::SoundChosen(bool on) {
    settings_.soundOn = on;
    settings_.Save(host_.GetScene().Preferences());
    // Must pass false: true would flip the sound again and call back here without end.
    AudioButtonPressed(false);
}

void MenuScreens::VolumeChosen(int percent) {
    // Out-of-range values are pulled to the nearest end, so -5 is kept as 0. Whether the sound is
    // on is left alone.
    settings_.volume = std::clamp(percent, 0, Settings::kFullVolume);
    settings_.Save(host_.GetScene().Preferences());
    AudioButtonPressed(false);
}

void MenuScreens::ForcedMovesChosen(bool play) {
    settings_.playForcedMoves = play;
    settings_.Save(host_.GetScene().Preferences());
}

void MenuScreens::AnimationSpeedPressed(AnimationSpeed speed) {
    pace_.speed = speed;
    platform::PreferenceStore& preferences = host_.GetScene().Preferences();
    // Stored as the enum's number, which RestoreChoices compares with Fast; renumbering the enum
    // would change what stored values mean.
    preferences.SetInt(Pace::kPreferenceKey, static_cast<int>(speed));
    preferences.Save();
    ShowAnimationSpeed();
}

void MenuScreens::ComputerLevelPressed(ComputerLevel level) {
    // Nothing is written to the preferences here. The display then reads the level back from
    // `computer_`, so the lit button is the level it really holds.
    computer_.ChooseLevel(level);
    ShowComputerLevel();
}

void MenuScreens::MatchLengthPressed(int length) {
    // An unlisted length changes neither the choice nor the preference, so `choice_.matchLength`
    // always matches one of the buttons after a press.
    if (!IsMatchLength(length)) {
        return;
    }
    choice_.matchLength = length;
    platform::PreferenceStore& preferences = host_.GetScene().Preferences();
    preferences.SetInt(kMatchLengthKey, length);
    preferences.Save();
    ShowMatchLength();
}

void MenuScreens::ShowMatchLength() {
    if (lengthCaption != nullptr) {
        lengthCaption->text = seams_.texts->GetTextValue("match length");
    }
    // Labels and buttons are matched to kLengths by position, so both arrays need an entry for
    // each length, in the same order. An entry may be null and is then skipped.
    for (std::size_t i = 0; i < MatchSetup::kLengths.size(); ++i) {
        const int length = MatchSetup::kLengths[i];
        if (lengthLabels[i] != nullptr) {
            lengthLabels[i]->text = length == MatchScore::kSingleGame
                                        ? seams_.texts->GetTextValue("single game")
                                        : std::to_string(length);
        }
        if (lengthButtons[i] != nullptr) {
            // Colour 1 marks the chosen button and colour 0 the others; all are repainted each
            // time, which also clears the previous choice.
            lengthButtons[i]->color = choiceButtonColors[length == choice_.matchLength ? 1 : 0];
        }
    }
}

void MenuScreens::ShowAnimationSpeed() {
    // The enum's number serves as the button's index, so the words must stand in the order of
    // AnimationSpeed's values.
    ShowTwoWayChoice(speedCaption, "animation speed", speedLabels, speedButtons, {"normal", "fast"},
                     static_cast<std::size_t>(pace_.speed));
}

void MenuScreens::ShowComputerLevel() {
    ShowTwoWayChoice(levelCaption, "computer level", levelLabels, levelButtons,
                     {"normal level", "strong level"},
                     static_cast<std::size_t>(computer_.State().level));
}

// Repaints both buttons from the state passed in. With `chosen` 1, button 0 gets colour 0 and
// button 1 colour 1; a number above 1 would light neither. Null widgets are skipped, so the choice
// can be set without its screen's widgets.
void MenuScreens::ShowTwoWayChoice(engine::Label* caption, const char* captionKey,
                                   const std::array<engine::Label*, 2>& labels,
                                   const std::array<engine::Image*, 2>& buttons,
                                   const std::array<const char*, 2>& words,
                                   std::size_t chosen) const {
    if (caption != nullptr) {
        caption->text = seams_.texts->GetTextValue(captionKey);
    }
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        if (labels[i] != nullptr) {
            labels[i]->text = seams_.texts->GetTextValue(words[i]);
        }
        if (buttons[i] != nullptr) {
            buttons[i]->color = choiceButtonColors[chosen == i ? 1 : 0];
        }
    }
}

}  // namespace bg
