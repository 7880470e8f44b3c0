/*
 * Reads the device language from the environment and the version text from a build-time macro.
 */
#include "backends/shared/Environment.h"

#include <cstdlib>

namespace bg::platform {

std::string LanguageFromEnvironment() {
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value == nullptr || *value == '\0') {
            continue;
        }
        std::string language(value);
        // "de_DE.UTF-8:en" becomes "de_DE.UTF-8", then "de_DE". An entry cut down to nothing, as
        // with ":en", moves on to the next variable.
        language = language.substr(0, language.find(':'));  // LANGUAGE lists several
        language = language.substr(0, language.find_first_of(".@"));
        if (language == "C" || language == "POSIX") {
            return "";
        }
        if (!language.empty()) {
            return language;
        }
    }
    return "";
}

std::string BuildVersionText() {
    return BG_VERSION_TEXT;
}

}  // namespace bg::platform
