/*
 * Turns UTF-8 text in logical order into joined letter forms in visual order, ready to be drawn
 * from left to right. The text is cut at newlines and each line is decoded, filtered, shaped and
 * encoded on its own, so reordering cannot carry a character across a line break. Nothing is kept
 * between calls.
 */
#include "backends/desktop/FriBidiShaper.h"

#include <fribidi.h>

#include <vector>

namespace bg::platform::desktop {

namespace {

constexpr FriBidiChar kEasternArabicZero = 0x0660;
// FriBidi marks the character absorbed by a ligature with this filler.
constexpr FriBidiChar kLigatureFiller = 0xFEFF;

// Arabic harakat, Quranic annotation marks and the superscript alef.
bool IsDiacritic(FriBidiChar c) {
    return (c >= 0x0610 && c <= 0x061A) || (c >= 0x064B && c <= 0x065F) || c == 0x0670 ||
           (c >= 0x06D6 && c <= 0x06DC) || (c >= 0x06DF && c <= 0x06E4) ||
           (c >= 0x06E7 && c <= 0x06E8) || (c >= 0x06EA && c <= 0x06ED);
}

// A code point takes at least one byte, so the byte count bounds the result: three bytes holding
// one Latin and one Arabic letter get four slots and are cut to two.
std::vector<FriBidiChar> ToCodePoints(std::string_view utf8) {
    std::vector<FriBidiChar> chars(utf8.size() + 1);
    FriBidiStrIndex n =
        fribidi_charset_to_unicode(FRIBIDI_CHAR_SET_UTF8, utf8.data(),
                                   static_cast<FriBidiStrIndex>(utf8.size()), chars.data());
    chars.resize(static_cast<size_t>(n));
    return chars;
}

std::string ToUtf8(const std::vector<FriBidiChar>& chars) {
    if (chars.empty()) {
        return {};
    }
    // At most four bytes per code point, plus the terminator FriBidi writes.
    std::string utf8(chars.size() * 4 + 1, '\0');
    FriBidiStrIndex bytes =
        fribidi_unicode_to_charset(FRIBIDI_CHAR_SET_UTF8, chars.data(),
                                   static_cast<FriBidiStrIndex>(chars.size()), utf8.data());
    utf8.resize(static_cast<size_t>(bytes));
    return utf8;
}

// One line: drop diacritics, swap digits, then shape and reorder into visual order.
std::string ShapeLine(std::string_view line) {
    std::vector<FriBidiChar> logical;
    for (FriBidiChar c : ToCodePoints(line)) {
        if (IsDiacritic(c)) {
            continue;
        }
        // '7' becomes 0x0660 + 7 = 0x0667, also in lines of Latin text.
        logical.push_back(c >= '0' && c <= '9' ? kEasternArabicZero + (c - '0') : c);
    }
    if (logical.empty()) {
        return {};
    }
    std::vector<FriBidiChar> visual(logical.size() + 1);
    // The base direction is fixed, not detected: a line that starts with a Latin word still runs
    // from the right.
    FriBidiParType base = FRIBIDI_PAR_RTL;
    if (!fribidi_log2vis(logical.data(), static_cast<FriBidiStrIndex>(logical.size()), &base,
                         visual.data(), nullptr, nullptr, nullptr)) {
        // If FriBidi fails, the line stays unjoined and in logical order, but without its marks
        // and with the digits swapped.
        return ToUtf8(logical);
    }
    visual.resize(logical.size());
    // Shaping keeps the length, so a lam-alef pair fills two slots, the ligature and a filler;
    // removing the filler closes the gap.
    std::erase(visual, kLigatureFiller);
    return ToUtf8(visual);
}

}  // namespace

std::string FriBidiShaper::Shape(std::string_view text) const {
    std::string shaped;
    size_t start = 0;
    while (true) {
        size_t end = text.find('\n', start);
        // For the last line `end` is npos, which as a count takes all that remains. Empty lines
        // add nothing but keep their newline.
        shaped += ShapeLine(text.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos) {
            return shaped;
        }
        shaped += '\n';
        start = end + 1;
    }
}

}  // namespace bg::platform::desktop
