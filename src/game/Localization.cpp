/*
 * Lists languages by the file names in one folder, matches a device locale against that list and
 * holds one language's texts for lookup. The constructor fills only the code list, so GetText
 * finds nothing until SwitchLanguage has loaded a file. A file that fails to load leaves the texts
 * empty, and lookups then return their keys.
 */
#include "game/Localization.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <fstream>

#include "engine/Log.h"

namespace bg {

namespace {

std::string Lower(std::string_view s) {
    std::string lower(s);
    // The unsigned char parameter matters: std::tolower is undefined for negative values other
    // than EOF.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

}  // namespace

Localization::Localization(std::filesystem::path languageFolder)
    : folder(std::move(languageFolder)) {
    std::error_code error;
    // With the error code, a folder that can't be opened gives an empty loop instead of an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (entry.path().extension() == ".json") {
            codes.push_back(entry.path().stem().string());
        }
    }
    if (error) {
        engine::Log::Error("Language folder " + folder.string() + ": " + error.message());
    }
    // Directory order is unspecified; sorting keeps the list the same on every run.
    std::sort(codes.begin(), codes.end());
}

bool Localization::IsSupported(std::string_view code) const {
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

std::optional<std::string> Localization::SystemLanguage(std::string_view deviceLocale) const {
    // "pt_BR.UTF-8@euro" -> "pt-br", then the bare language "pt".
    std::string locale = Lower(deviceLocale.substr(0, deviceLocale.find_first_of(".@")));
    std::replace(locale.begin(), locale.end(), '_', '-');
    if (locale.empty() || locale == "c" || locale == "posix") {
        return std::nullopt;
    }
    for (const std::string& code : codes) {
        if (Lower(code) == locale) {
            return code;
        }
    }
    // Without a '-', find gives npos and the whole locale is kept.
    std::string language = locale.substr(0, locale.find('-'));
    for (const std::string& code : codes) {
        if (Lower(code) == language) {
            return code;
        }
    }
    return std::nullopt;
}

void Localization::SwitchLanguage(const std::string& code) {
    // Set before loading, so a failed load still makes this code current.
    currentCode = code;
    texts.clear();
    reportedMissing.clear();
    std::ifstream file(folder / (code + ".json"));
    if (!file) {
        engine::Log::Error("Language file for \"" + code + "\" not found in " + folder.string());
        return;
    }
    // The false turns parse exceptions off; malformed text gives a discarded value, which fails
    // the object test below.
    nlohmann::json json = nlohmann::json::parse(file, nullptr, false);
    if (!json.is_object()) {
        engine::Log::Error("Language file for \"" + code + "\" is not a JSON object");
        return;
    }
    for (const auto& [key, value] : json.items()) {
        if (value.is_string()) {
            texts.emplace(key, value.get<std::string>());
        }
    }
}

std::string Localization::GetText(const std::string& key) {
    if (auto found = texts.find(key); found != texts.end()) {
        return found->second;
    }
    // insert reports true only for a new key, which limits the log to one line per key until the
    // next switch.
    if (reportedMissing.insert(key).second) {
        engine::Log::Error("No \"" + currentCode + "\" text for key \"" + key + "\"");
    }
    return key;
}

}  // namespace bg
