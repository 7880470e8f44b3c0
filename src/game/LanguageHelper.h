// LanguageHelper: the game's texts in the player's language. Both lookups shape their result
// for right-to-left display when the current language is Arabic or Persian. The program
// makes one per game, over the language folder and the platform's shaper, and hands it to
// every part that shows text; `Game` chooses its language when it is created.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "game/Localization.h"

namespace bg::platform {
class TextShaper;
}

namespace bg {

class LanguageHelper {
public:
    // The languages of `languageFolder`; none is current until ChooseLanguage.
    LanguageHelper(std::filesystem::path languageFolder, const platform::TextShaper& shaper);
    LanguageHelper(const LanguageHelper&) = delete;
    LanguageHelper& operator=(const LanguageHelper&) = delete;

    // The device's language when the folder has it (see Localization::SystemLanguage),
    // else English.
    void ChooseLanguage(std::string_view deviceLocale);
    // The text for key `s` in the current language, shaped when right-to-left.
    std::string GetTextValue(const std::string& s);
    // The text for key `s` with "{0}", "{1}", ... replaced by `values`, then shaped as a whole
    // (a name inside a right-to-left sentence stands where that language puts it).
    std::string Format(const std::string& s, const std::vector<std::string>& values);
    // `s` shaped when the current language is right-to-left, else `s` unchanged.
    std::string JoinText(const std::string& s) const;
    // Two already shaped phrases as one line ("Ann" and "wins"): in a right-to-left language
    // the first phrase stands on the right, where such a reader begins.
    std::string JoinPhrases(const std::string& first, const std::string& second) const;
    // The current language code, lower-cased, begins with "ar" or "fa".
    bool IsRightToLeft() const;
    // "en", "de", ...; empty before ChooseLanguage.
    const std::string& LanguageCode() const { return localization_.CurrentCode(); }
    // The codes of every language the folder has, in order.
    const std::vector<std::string>& Languages() const { return localization_.SupportedCodes(); }
    // `s` shaped for display whatever the current language: a language's own name in
    // Arabic script, shown in a list of languages.
    std::string Shaped(const std::string& s) const;

private:
    Localization localization_;
    const platform::TextShaper& shaper_;
};

}  // namespace bg
