// Localization: the game's language resources.
//
// One JSON file per language, `<code>.json` in the language folder, each a flat object
// from key to text. The supported languages are the files found there; one of them is
// the current language. A key the current language lacks yields the key itself, and the
// first such lookup of each key is logged. The game's `LanguageHelper` holds one.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace bg {

class Localization {
public:
    // Finds the languages in `folder`; the current language is none until SwitchLanguage.
    explicit Localization(std::filesystem::path folder);

    const std::vector<std::string>& SupportedCodes() const { return codes; }
    bool IsSupported(std::string_view code) const;
    // The supported language matching a device locale such as "ar_EG.UTF-8", "pt-BR" or
    // "fa"; none when the locale is empty, "C"/"POSIX" or not supported.
    std::optional<std::string> SystemLanguage(std::string_view deviceLocale) const;
    // Loads `code`'s texts. An unreadable or malformed file is logged and leaves no texts.
    void SwitchLanguage(const std::string& code);
    const std::string& CurrentCode() const { return currentCode; }
    // The text for `key` in the current language, or `key` itself when it has none.
    std::string GetText(const std::string& key);

private:
    std::filesystem::path folder;
    std::vector<std::string> codes;
    std::string currentCode;
    std::map<std::string, std::string, std::less<>> texts;
    std::set<std::string, std::less<>> reportedMissing;
};

}  // namespace bg
