// The settings screen's behaviour.
#include "game/SettingsScreen.h"

#include <algorithm>

#include "engine/Image.h"
#include "engine/Label.h"
#include "engine/SceneObject.h"
#include "game/Game.h"
#include "game/LanguageHelper.h"

namespace bg {

namespace {

// Each language by its own name, as its speakers look for it in a list.
struct LanguageName {
    const char* code;
    const char* name;
};
// A language missing from this table still works in the cycle, but is shown by its bare code.
constexpr LanguageName kLanguageNames[] = {
    {"ar", "العربية"},   {"de", "Deutsch"}, {"el", "Ελληνικά"}, {"en", "English"},
    {"es", "Español"},   {"fa", "فارسی"},   {"fr", "Français"}, {"it", "Italiano"},
    {"pt", "Português"}, {"ru", "Русский"}, {"tr", "Türkçe"},
};

}  // namespace

// Refreshes at each opening, because the speed and the level can also be changed on the setup
// screen while this panel is hidden.
void SettingsScreen::Open() {
    Object().SetActive(true);
    Refresh();
}

// Nothing is left to store here: each press has already gone to the game.
void SettingsScreen::Close() {
    Object().SetActive(false);
}

bool SettingsScreen::IsOpen() const {
    return Object().ActiveSelf();
}

// The device's entry is put in before the game's languages, so the cycle has at least one entry
// and StepLanguage never divides by zero.
std::vector<std::string> SettingsScreen::LanguageCycle() const {
    std::vector<std::string> cycle = {""};
    const std::vector<std::string>& languages = game->seams.texts->Languages();
    cycle.insert(cycle.end(), languages.begin(), languages.end());
    return cycle;
}

void SettingsScreen::StepLanguage(int direction) {
    const std::vector<std::string> cycle = LanguageCycle();
    const auto at = std::find(cycle.begin(), cycle.end(), game->Menus().GetSettings().language);
    const auto count = static_cast<long>(cycle.size());
    // A language that is not in the cycle counts as the device's, so stepping starts from there.
    const long index = at == cycle.end() ? 0 : at - cycle.begin();
    // The remainder of a negative number is negative in C++, hence the added count. With twelve
    // entries, -1 from index 0 gives -1, then 11, the last; +1 from 11 gives 0.
    const long next = ((index + direction) % count + count) % count;
    game->Views().menus.LanguageChosen(cycle[static_cast<size_t>(next)]);
    Refresh();
}

std::string SettingsScreen::LanguageName(const std::string& code) const {
    if (code.empty()) {
        return game->seams.texts->GetTextValue("device language");
    }
    for (const auto& [known, name] : kLanguageNames) {
        if (code == known) {
            // A name in Arabic script is shaped whatever the language in force; the others
            // keep their letters (shaping would only change digits, and they have none).
            const bool arabicScript = code == "ar" || code == "fa";
            return arabicScript ? game->seams.texts->Shaped(name) : std::string(name);
        }
    }
    // An unknown code stands for itself, so the label is not left blank.
    return code;
}

void SettingsScreen::ShowChoice(const Choice& choice, const char* captionKey,
                                const std::vector<const char*>& words, std::size_t chosen) const {
    if (choice.caption != nullptr) {
        choice.caption->text = game->seams.texts->GetTextValue(captionKey);
    }
    // Stops at the shorter of the two lists. An index in `chosen` beyond the buttons lights none
    // of them.
    for (std::size_t i = 0; i < choice.buttons.size() && i < words.size(); ++i) {
        choice.labels[i]->text = game->seams.texts->GetTextValue(words[i]);
        choice.buttons[i]->color = colours[i == chosen ? 1 : 0];
    }
}

// Reads everything afresh from the game and keeps no copy, so a listener need only call it after
// its change. All the words are set again because the language may be what changed.
void SettingsScreen::Refresh() {
    LanguageHelper& texts = *game->seams.texts;
    const Settings& settings = game->Menus().GetSettings();
    title->text = texts.GetTextValue("settings");
    languageCaption->text = texts.GetTextValue("language");
    languageName->text = LanguageName(settings.language);
    ShowChoice(sound, "sound", {"off", "on"}, settings.soundOn ? 1 : 0);
    volume->text = texts.JoinText(std::to_string(settings.volume) + " %");
    ShowChoice(speed, "animation speed", {"normal", "fast"},
               static_cast<std::size_t>(game->Menus().Pace().speed));
    std::vector<const char*> levelWords;
    // Stays at the first button if the level in force is not in the table.
    std::size_t chosenLevel = 0;
    for (std::size_t i = 0; i < kComputerLevels.size(); ++i) {
        levelWords.push_back(kComputerLevels[i].word);
        if (kComputerLevels[i].level == game->Computer().State().level) {
            chosenLevel = i;
        }
    }
    ShowChoice(level, "computer level", levelWords, chosenLevel);
    // The row's words are set even while it is hidden. Its visibility is decided only here, so a
    // change in strongAvailable shows at the next Refresh.
    levelRow->SetActive(game->Computer().State().strongAvailable);
    ShowChoice(forcedMoves, "play forced moves", {"off", "on"}, settings.playForcedMoves ? 1 : 0);
}

}  // namespace bg
