#include "game/LanguageHelper.h"

#include "platform/TextShaper.h"

namespace bg {

LanguageHelper::LanguageHelper(std::filesystem::path languageFolder,
                               const platform::TextShaper& shaper)
    : localization_(std::move(languageFolder)), shaper_(shaper) {}

void LanguageHelper::ChooseLanguage(std::string_view deviceLocale) {
    const std::optional<std::string> device = localization_.SystemLanguage(deviceLocale);
    localization_.SwitchLanguage(device && localization_.IsSupported(*device) ? *device : "en");
}

bool LanguageHelper::IsRightToLeft() const {
    const std::string& code = localization_.CurrentCode();
    auto startsWith = [&code](char a, char b) {
        return code.size() >= 2 && (code[0] | 0x20) == a && (code[1] | 0x20) == b;
    };
    return startsWith('a', 'r') || startsWith('f', 'a');
}

std::string LanguageHelper::GetTextValue(const std::string& s) {
    return JoinText(localization_.GetText(s));
}

std::string LanguageHelper::JoinPhrases(const std::string& first, const std::string& second) const {
    return IsRightToLeft() ? second + " " + first : first + " " + second;
}

std::string LanguageHelper::Shaped(const std::string& s) const {
    return shaper_.Shape(s);
}

std::string LanguageHelper::Format(const std::string& s, const std::vector<std::string>& values) {
    std::string text = localization_.GetText(s);
    for (std::size_t i = 0; i < values.size(); ++i) {
        const std::string mark = "{" + std::to_string(i) + "}";
        for (auto at = text.find(mark); at != std::string::npos;
             at = text.find(mark, at + values[i].size())) {
            text.replace(at, mark.size(), values[i]);
        }
    }
    return JoinText(text);
}

std::string LanguageHelper::JoinText(const std::string& s) const {
    return IsRightToLeft() ? shaper_.Shape(s) : s;
}

}  // namespace bg
