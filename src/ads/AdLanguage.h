// AdLanguage: how the ad and consent screens speak the player's language. The game supplies
// both lookups, so the ads need nothing of its language files; without them a key reads as
// itself and the language is English. The keys are listed in ProviderScreens.h.
#pragma once

#include <functional>
#include <string>

namespace bg {

struct AdLanguage {
    std::function<std::string(const std::string& key)> text;  // ready to display (shaped)
    std::function<std::string()> code;                        // "en", "de", ...

    std::string Text(const std::string& key) const { return text ? text(key) : key; }
    std::string Code() const { return code ? code() : "en"; }
};

}  // namespace bg
