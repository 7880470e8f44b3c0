// The browser's shaper gives exactly FriBidi's output (the desktop's shaper) for every
// text of the language files and for a corpus of mixed right-to-left strings.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "backends/desktop/FriBidiShaper.h"
#include "backends/web/UnicodeShaper.h"

namespace {

std::string CodePoints(const std::string& utf8) {
    std::string out;
    char buffer[16];
    for (size_t i = 0; i < utf8.size();) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        const int length = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : 4;
        char32_t c = length == 1 ? b : b & (0x7F >> length);
        for (int k = 1; k < length && i + k < utf8.size(); ++k) {
            c = (c << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        }
        std::snprintf(buffer, sizeof(buffer), "%04X ", static_cast<unsigned>(c));
        out += buffer;
        i += length;
    }
    return out;
}

void ExpectSameAsFriBidi(const std::string& text, const std::string& where) {
    const std::string expected = bg::platform::desktop::FriBidiShaper().Shape(text);
    const std::string shaped = bg::platform::web::UnicodeShaper().Shape(text);
    EXPECT_EQ(CodePoints(shaped), CodePoints(expected)) << where << ": \"" << text << "\"";
}

void CollectStrings(const nlohmann::json& value, std::vector<std::string>& out) {
    if (value.is_string()) {
        out.push_back(value.get<std::string>());
    } else if (value.is_structured()) {
        for (const auto& item : value) {
            CollectStrings(item, out);
        }
    }
}

TEST(UnicodeShaper, MatchesFriBidiOnEveryLanguageFileText) {
    int texts = 0;
    for (const auto& entry : std::filesystem::directory_iterator(BG_LANGUAGE_DIR)) {
        if (entry.path().extension() != ".json") {
            continue;
        }
        std::ifstream in(entry.path());
        std::vector<std::string> strings;
        CollectStrings(nlohmann::json::parse(in), strings);
        for (const std::string& text : strings) {
            ExpectSameAsFriBidi(text, entry.path().filename().string());
            ++texts;
        }
    }
    EXPECT_GT(texts, 50);
}

TEST(UnicodeShaper, MatchesFriBidiOnMixedText) {
    const char* const corpus[] = {
        "",                           // nothing
        "Ann",                        // Latin only: digits aside, unchanged
        "player 1",                   // Latin and a digit
        "بازیکن ۱",                   // Persian with its own digit
        "بازیکن 2",                   // Persian with a Western digit
        "لاعب 12",                    // lam-alef at the start, two digits
        "الأول",                      // lam with hamza alef
        "لإ لآ لا",                   // the other lam-alef ligatures
        "سلام Ann!",                  // Latin name inside Arabic, final punctuation
        "Ann و Bob",                  // Arabic between Latin names
        "(مرحبا)",                    // mirrored brackets
        "[ب] {ت} <ث>",                // more mirrored pairs
        "ميزان: 3.5%",                // separators and terminators by digits
        "1-2 3,4 5/6",                // European separators between digits
        "$5 و 10€",                   // currency terminators
        "  مسافة  ",                  // leading and trailing blanks
        "a\tب",                       // a segment separator
        "كَتَبَ",                        // diacritics dropped
        "ـبـ",                        // tatweel joins
        "گچپژ ی",                     // Persian letters
        "ء آ ؤ",                      // non-joining and right-joining letters
        "سطر\nline 2\nسطر 3",         // several lines
        "abc 123 def",                // left-to-right words with numbers
        "ABC-سلام-123",               // mixed runs with hyphens
        "\xE2\x80\x8Fب\xE2\x80\x8E",  // direction marks (RLM, LRM)
        "ب\xE2\x80\x8Dب",             // zero-width joiner
        "Ω≠∑ ب",                      // symbols with and without mirroring
        "🎲 نرد",                      // a character outside the basic plane
        "كلا ملأ",                    // lam-alef after a joining letter (final form)
        "ب 1.5 و 12:30",              // separators between Arabic digits
        "a (b) ج",                    // brackets in a left-to-right stretch
        "!ب! ؟",                      // neutrals at both ends
        "\xE2\x80\x9Cب\xE2\x80\x9D",  // quotation marks
        "x: ب 7",                     // a Latin label before Arabic
        "Ann - 3 - بوب",              // digits between Latin and Arabic
        "ب (a) ب [a ب] (ب (c) d)",    // bracket pairs, nested, both directions
    };
    for (const char* text : corpus) {
        ExpectSameAsFriBidi(text, "corpus");
    }
}

// FriBidi's own decoder turns an invalid byte into a wrong character and loses the rest;
// this shaper drops the byte, as the shaper's contract says.
TEST(UnicodeShaper, DropsInvalidBytes) {
    EXPECT_EQ(bg::platform::web::UnicodeShaper().Shape("a\xFF"
                                                       "b \xD8"),
              bg::platform::web::UnicodeShaper().Shape("ab "));
    EXPECT_EQ(bg::platform::web::UnicodeShaper().Shape("\xD8\xA8\xC0"),
              "\xEF\xBA\x8F");  // beh alone
}

}  // namespace
