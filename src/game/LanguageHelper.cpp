/*
 * Turns text keys into strings ready to show. Localization supplies the text for a key, Format
 * fills in its numbered places, and JoinText passes the result through the platform's shaper when
 * the current language is right-to-left. All of this depends on the current code, so
 * ChooseLanguage has to run before the lookups.
 */
#include "game/LanguageHelper.h"

#include "platform/TextShaper.h"

namespace bg {

LanguageHelper::LanguageHelper(std::filesystem::path languageFolder,
                               const platform::TextShaper& shaper)
    : localization_(std::move(languageFolder)), shaper_(shaper) {}

void LanguageHelper::ChooseLanguage(std::string_view deviceLocale) {
    const std::optional<std::string> device = localization_.SystemLanguage(deviceLocale);
    // The optional is tested before it is read, because a locale such as "C" yields none and falls
    // to "en".
    localization_.SwitchLanguage(device && localization_.IsSupported(*device) ? *device : "en");
}

bool LanguageHelper::IsRightToLeft() const {
    const std::string& code = localization_.CurrentCode();
    auto startsWith = [&code](char a, char b) {
        // Setting bit 0x20 lower-cases an ASCII letter, so "AR" matches too. The length test
        // covers the empty code before a language is chosen.
        return code.size() >= 2 && (code[0] | 0x20) == a && (code[1] | 0x20) == b;
    };
    return startsWith('a', 'r') || startsWith('f', 'a');
}

std::string LanguageHelper::GetTextValue(const std::string& s) {
    return JoinText(localization_.GetText(s));
}

std::string LanguageHelper::Format(const std::string& s, const std::vector<std::string>& values) {
    // One pass over the text, so that a value holding "{1}" (a name) is left as it is.
    const std::string pattern = localization_.GetText(s);
    std::string text;
    for (std::size_t at = 0; at < pattern.size();) {
        const std::size_t close = pattern[at] == '{' ? pattern.find('}', at) : std::string::npos;
        std::size_t index = values.size();
        // One or two characters may stand between the braces. A non-digit lifts index to
        // values.size() or more and later digits cannot lower it, so with two values "{1}" is
        // replaced, while "{7}" and "{x}" are copied character by character.
        if (close != std::string::npos && close > at + 1 && close - at <= 3) {
            index = 0;
            for (std::size_t d = at + 1; d < close; ++d) {
                const char c = pattern[d];
                index = c >= '0' && c <= '9' ? index * 10 + static_cast<std::size_t>(c - '0')
                                             : values.size();
            }
        }
        if (index < values.size()) {
            text += values[index];
            at = close + 1;
        } else {
            text += pattern[at++];
        }
    }
    return JoinText(text);
}

std::string LanguageHelper::JoinPhrases(const std::string& first, const std::string& second) const {
    return IsRightToLeft() ? second + " " + first : first + " " + second;
}

std::string LanguageHelper::Shaped(const std::string& s) const {
    return shaper_.Shape(s);
}

std::string LanguageHelper::JoinText(const std::string& s) const {
    return IsRightToLeft() ? shaper_.Shape(s) : s;
}

}  // namespace bg
