// Emoji sequence boundaries.
#include "backends/desktop/EmojiSequences.h"

#include <algorithm>
#include <iterator>

namespace bg::platform::desktop {

namespace {

// Decides from code point tables how far an emoji reaches in a text. EmojiSequenceAt tests the
// first code point as a flag letter, a keycap base and a pictograph, in that order, and for a
// pictograph takes in the modifiers and joined pictographs that follow. Nothing is kept between
// calls, so a caller walks a text by moving on by the returned length. IsInvisible is a separate
// test for single code points that need no glyph.
struct Range {
    char32_t first;
    char32_t last;
};

// Pictographs below U+1F000 that an emoji sequence may start with.
constexpr Range kPictographs[] = {
    {0x00A9, 0x00A9}, {0x00AE, 0x00AE}, {0x203C, 0x203C}, {0x2049, 0x2049}, {0x2122, 0x2122},
    {0x2139, 0x2139}, {0x2194, 0x2199}, {0x21A9, 0x21AA}, {0x231A, 0x231B}, {0x2328, 0x2328},
    {0x2388, 0x2388}, {0x23CF, 0x23CF}, {0x23E9, 0x23F3}, {0x23F8, 0x23FA}, {0x24C2, 0x24C2},
    {0x25AA, 0x25AB}, {0x25B6, 0x25B6}, {0x25C0, 0x25C0}, {0x25FB, 0x25FE}, {0x2600, 0x27BF},
    {0x2934, 0x2935}, {0x2B05, 0x2B07}, {0x2B1B, 0x2B1C}, {0x2B50, 0x2B50}, {0x2B55, 0x2B55},
    {0x3030, 0x3030}, {0x303D, 0x303D}, {0x3297, 0x3297}, {0x3299, 0x3299}};
// Those of them drawn as pictures even without U+FE0F (Emoji_Presentation).
constexpr Range kPresentedAsPictures[] = {
    {0x231A, 0x231B}, {0x23E9, 0x23EC}, {0x23F0, 0x23F0}, {0x23F3, 0x23F3}, {0x25FD, 0x25FE},
    {0x2614, 0x2615}, {0x2648, 0x2653}, {0x267F, 0x267F}, {0x2693, 0x2693}, {0x26A1, 0x26A1},
    {0x26AA, 0x26AB}, {0x26BD, 0x26BE}, {0x26C4, 0x26C5}, {0x26CE, 0x26CE}, {0x26D4, 0x26D4},
    {0x26EA, 0x26EA}, {0x26F2, 0x26F3}, {0x26F5, 0x26F5}, {0x26FA, 0x26FA}, {0x26FD, 0x26FD},
    {0x2705, 0x2705}, {0x270A, 0x270B}, {0x2728, 0x2728}, {0x274C, 0x274C}, {0x274E, 0x274E},
    {0x2753, 0x2755}, {0x2757, 0x2757}, {0x2795, 0x2797}, {0x27B0, 0x27B0}, {0x27BF, 0x27BF},
    {0x2B1B, 0x2B1C}, {0x2B50, 0x2B50}, {0x2B55, 0x2B55}};

constexpr char32_t kZeroWidthJoiner = 0x200D;
constexpr char32_t kTextPresentation = 0xFE0E;
constexpr char32_t kEmojiPresentation = 0xFE0F;
constexpr char32_t kKeycap = 0x20E3;
constexpr Range kSkinTones{0x1F3FB, 0x1F3FF};
constexpr Range kRegionalIndicators{0x1F1E6, 0x1F1FF};
constexpr Range kTags{0xE0020, 0xE007F};
// The pictographic planes' blocks of emoji: from mahjong tiles to the symbols and
// pictographs extended, less the letters and numbers enclosed in U+1F100..U+1F1FF.
constexpr Range kPictographPlane{0x1F000, 0x1FAFF};
constexpr Range kEnclosedAlphanumerics{0x1F100, 0x1F1FF};

bool In(const Range& range, char32_t c) {
    return c >= range.first && c <= range.last;
}

// Needs `ranges` sorted and without overlaps: the search finds the first range starting after `c`,
// so only the one before it can hold `c`. In kPictographs, 0x21A0 leads to 0x2194..0x2199, which
// ends too early, so the answer is no.
template <size_t N>
bool InAny(const Range (&ranges)[N], char32_t c) {
    const auto it =
        std::upper_bound(std::begin(ranges), std::end(ranges), c,
                         [](char32_t value, const Range& r) { return value < r.first; });
    return it != std::begin(ranges) && c <= std::prev(it)->last;
}

// From U+1F16A on, the enclosed block counts again: U+1F170 is a pictograph, U+1F110 is not.
// Regional indicators pass too, so EmojiSequenceAt must test for them first.
bool IsPictograph(char32_t c) {
    if (In(kPictographPlane, c)) {
        return !In(kEnclosedAlphanumerics, c) || c >= 0x1F16A;
    }
    return InAny(kPictographs, c);
}

bool IsKeycapBase(char32_t c) {
    return (c >= U'0' && c <= U'9') || c == U'#' || c == U'*';
}

// Past the marks that belong to the emoji before `at`: a variation selector, a skin tone,
// a keycap, the tags of a subdivision flag. Sets `colour` for the ones that ask for it.
size_t SkipModifiers(std::span<const char32_t> text, size_t at, bool& colour) {
    // The last mark decides: U+FE0E after a face clears `colour`, and a skin tone after that sets
    // it again.
    while (at < text.size()) {
        const char32_t c = text[at];
        if (c == kEmojiPresentation || In(kSkinTones, c) || c == kKeycap || In(kTags, c)) {
            colour = true;
        } else if (c == kTextPresentation) {
            colour = false;
        } else {
            break;
        }
        ++at;
    }
    return at;
}

}  // namespace

EmojiSequence EmojiSequenceAt(std::span<const char32_t> text, size_t at) {
    if (at >= text.size()) {
        return {};
    }
    const char32_t first = text[at];
    // Four indicators in a row are two flags, provided the caller moves on by the returned length;
    // a lone one is a sequence of length 1.
    if (In(kRegionalIndicators, first)) {
        const bool pair = at + 1 < text.size() && In(kRegionalIndicators, text[at + 1]);
        return {pair ? 2u : 1u, true};
    }
    // These are ordinary text unless U+20E3 follows, directly or after U+FE0F: '1' U+FE0F U+20E3
    // gives length 3, '1' U+FE0F gives 0.
    if (IsKeycapBase(first)) {
        size_t end = at + 1;
        if (end < text.size() && text[end] == kEmojiPresentation) {
            ++end;
        }
        if (end < text.size() && text[end] == kKeycap) {
            return {end + 1 - at, true};
        }
        return {};
    }
    if (!IsPictograph(first)) {
        return {};
    }
    bool colour = first >= kPictographPlane.first || InAny(kPresentedAsPictures, first);
    size_t end = SkipModifiers(text, at + 1, colour);
    // A joiner counts only with a pictograph after it; a trailing one stays outside the sequence.
    // For three people linked by two joiners, `end` goes 1, 3, 5. The joined parts' own
    // presentation is dropped, as a joined sequence is always in colour.
    while (end + 1 < text.size() && text[end] == kZeroWidthJoiner && IsPictograph(text[end + 1])) {
        bool joinedColour = true;
        end = SkipModifiers(text, end + 2, joinedColour);
        colour = true;
    }
    return {end - at, colour};
}

bool IsInvisible(char32_t c) {
    return c == 0x00AD || (c >= 0x200B && c <= 0x200F) || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2060 && c <= 0x206F) || c == 0xFEFF || (c >= 0xFE00 && c <= 0xFE0F) ||
           In(kTags, c) || (c >= 0xE0100 && c <= 0xE01EF);
}

}  // namespace bg::platform::desktop
