// The privacy policy's words, one entry per language the game speaks. Plain text, escaped
// when the page is written; every language has the same sections in the same order.
#pragma once

#include <array>
#include <span>
#include <string_view>

namespace bg::server {

struct PrivacySection {
    std::string_view heading;
    std::string_view body;
};

struct PrivacyTexts {
    std::string_view code;          // the language code the game uses ("en", "pt", ...)
    std::string_view languageName;  // in the language itself, for the links between them
    bool rightToLeft = false;
    std::string_view title;
    std::string_view intro;
    std::array<PrivacySection, 7> sections;
};

// Every language, English first.
std::span<const PrivacyTexts> AllPrivacyTexts();

}  // namespace bg::server
