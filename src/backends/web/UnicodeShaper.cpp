/*
 * Turns logical-order text into the order and letter forms in which a plain left-to-right drawer
 * shows it as right-to-left text. Shape cuts the text into lines, and ShapeLine decodes each one,
 * drops diacritics, changes the digits, resolves levels, picks Arabic forms, mirrors and finally
 * reorders. The steps share indexes into one logical string, so its length must not change between
 * ResolveLevels and the output. The lookups are binary searches and need their tables sorted by
 * code. Every line is treated as a right-to-left paragraph, even one with only Latin letters.
 */
#include "backends/web/UnicodeShaper.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "backends/desktop/Utf8.h"

namespace bg::platform::web {

namespace {

// The character classes of the Unicode bidirectional algorithm. The embedding, override and
// isolate controls open no levels here; they pass through the weak steps and are resolved like
// neutrals.
enum class BidiClass : uint8_t {
    L,
    R,
    AL,
    EN,
    ES,
    ET,
    AN,
    CS,
    NSM,
    BN,
    B,
    S,
    WS,
    ON,
    LRE,
    LRO,
    RLE,
    RLO,
    PDF,
    LRI,
    RLI,
    FSI,
    PDI
};
struct BidiRange {
    char32_t first;
    char32_t last;
    BidiClass type;
};
struct JoiningEntry {
    char32_t code;
    char type;
};
// A form of 0 means the letter has none of that kind. The order of the forms must match the
// numbers ShapeArabic assigns.
struct FormEntry {
    char32_t base;
    char32_t forms[4];  // isolated, final, initial, medial
};
struct MirrorEntry {
    char32_t code;
    char32_t mirror;
};
struct BracketEntry {
    char32_t code;
    char32_t pair;
    bool opening;
};
// The ligatures of lam with one alef; the isolated and final forms are for the pair as a whole.
struct LamAlefEntry {
    char32_t alef;
    char32_t isolated;
    char32_t final;
};

#include "backends/web/RtlTables.inc"

constexpr char32_t kEasternArabicZero = 0x0660;
constexpr char32_t kLam = 0x0644;

BidiClass ClassOf(char32_t c) {
    const BidiRange* end = kBidiRanges + std::size(kBidiRanges);
    // Finds the first range starting after `c`; the one before it is the only range that can hold
    // `c`, provided the ranges do not overlap. A character in a gap, or before the first range,
    // counts as left-to-right.
    const BidiRange* found = std::upper_bound(
        kBidiRanges, end, c, [](char32_t code, const BidiRange& r) { return code < r.first; });
    if (found == kBidiRanges) {
        return BidiClass::L;
    }
    --found;
    return c <= found->last ? found->type : BidiClass::L;
}

char JoiningOf(char32_t c) {
    const JoiningEntry* end = kJoining + std::size(kJoining);
    const JoiningEntry* found = std::lower_bound(
        kJoining, end, c, [](const JoiningEntry& e, char32_t code) { return e.code < code; });
    // An unlisted character is 'U', which joins on neither side.
    return found != end && found->code == c ? found->type : 'U';
}

const FormEntry* FormsOf(char32_t c) {
    const FormEntry* end = kForms + std::size(kForms);
    const FormEntry* found = std::lower_bound(
        kForms, end, c, [](const FormEntry& e, char32_t code) { return e.base < code; });
    return found != end && found->base == c ? found : nullptr;
}

const LamAlefEntry* LamAlefOf(char32_t alef) {
    const LamAlefEntry* end = kLamAlef + std::size(kLamAlef);
    const LamAlefEntry* found = std::lower_bound(
        kLamAlef, end, alef, [](const LamAlefEntry& e, char32_t code) { return e.alef < code; });
    return found != end && found->alef == alef ? found : nullptr;
}

const BracketEntry* BracketOf(char32_t c) {
    const BracketEntry* end = kBrackets + std::size(kBrackets);
    const BracketEntry* found = std::lower_bound(
        kBrackets, end, c, [](const BracketEntry& e, char32_t code) { return e.code < code; });
    return found != end && found->code == c ? found : nullptr;
}

// The angle brackets U+2329/232A are canonically the same as U+3008/3009.
char32_t CanonicalBracket(char32_t c) {
    // Applied both to the closing bracket expected and to the one met, so an opening U+2329 also
    // pairs with a closing U+3009.
    return c == 0x2329 ? 0x3008 : c == 0x232A ? 0x3009 : c;
}

// N0: a pair of brackets takes the direction of what they enclose, or of what precedes
// them when they enclose only the other direction.
void ResolveBracketPairs(const std::u32string& text, const std::vector<BidiClass>& original,
                         std::vector<BidiClass>& t) {
    constexpr size_t kMaxDepth = 63;
    struct Open {
        char32_t closing;
        size_t at;
    };
    std::vector<Open> stack;
    std::vector<std::pair<size_t, size_t>> pairs;
    for (size_t i = 0; i < text.size(); ++i) {
        if (t[i] != BidiClass::ON) {
            continue;
        }
        const BracketEntry* bracket = BracketOf(text[i]);
        if (bracket == nullptr) {
            continue;
        }
        if (bracket->opening) {
            // A further opening bracket at this depth ends the search; pairs found so far are
            // still resolved.
            if (stack.size() == kMaxDepth) {
                break;
            }
            stack.push_back({CanonicalBracket(bracket->pair), i});
            continue;
        }
        // Searches from the innermost opening bracket outwards. A match also discards the
        // unmatched ones inside it: in "([)]" the round pair is found, and the last bracket then
        // matches nothing. A closing bracket without a partner leaves the stack alone.
        for (size_t k = stack.size(); k-- > 0;) {
            if (stack[k].closing == CanonicalBracket(text[i])) {
                pairs.emplace_back(stack[k].at, i);
                stack.resize(k);
                break;
            }
        }
    }
    // Pairs are found in order of their closing brackets. Sorting by the opening one resolves
    // outer and earlier pairs first, so later pairs see those results when they look back.
    std::sort(pairs.begin(), pairs.end());
    // Numbers count as right-to-left here, and ON stands for "no direction". AL needs no case, as
    // ResolveLevels has turned it into R already.
    auto strong = [&](size_t i) {
        switch (t[i]) {
            case BidiClass::L:
                return BidiClass::L;
            case BidiClass::R:
            case BidiClass::EN:
            case BidiClass::AN:
                return BidiClass::R;
            default:
                return BidiClass::ON;
        }
    };
    for (const auto& [open, close] : pairs) {
        bool embedding = false;
        bool opposite = false;
        for (size_t i = open + 1; i < close; ++i) {
            embedding = embedding || strong(i) == BidiClass::R;
            opposite = opposite || strong(i) == BidiClass::L;
        }
        BidiClass resolved = BidiClass::ON;
        if (embedding) {
            resolved = BidiClass::R;
        } else if (opposite) {
            // Only left-to-right text is inside, so the nearest direction before the pair decides,
            // with the paragraph's R at the start. In "abc (def)" the brackets become L; in a line
            // starting with "(def)" they become R.
            BidiClass before = BidiClass::R;
            for (size_t i = open; i-- > 0;) {
                if (strong(i) != BidiClass::ON) {
                    before = strong(i);
                    break;
                }
            }
            resolved = before == BidiClass::L ? BidiClass::L : BidiClass::R;
        }
        // A pair that encloses nothing with a direction stays neutral for the later neutral step.
        if (resolved == BidiClass::ON) {
            continue;
        }
        for (size_t at : {open, close}) {
            t[at] = resolved;
            // W1 gave marks after a bracket its neutral class, so they must follow it now.
            // `original` is needed because `t` no longer shows which characters were marks.
            for (size_t k = at + 1; k < t.size() && original[k] == BidiClass::NSM; ++k) {
                t[k] = resolved;
            }
        }
    }
}

char32_t MirrorOf(char32_t c) {
    const MirrorEntry* end = kMirrors + std::size(kMirrors);
    const MirrorEntry* found = std::lower_bound(
        kMirrors, end, c, [](const MirrorEntry& e, char32_t code) { return e.code < code; });
    return found != end && found->code == c ? found->mirror : c;
}

// Arabic harakat, Quranic annotation marks and the superscript alef.
bool IsDiacritic(char32_t c) {
    return (c >= 0x0610 && c <= 0x061A) || (c >= 0x064B && c <= 0x065F) || c == 0x0670 ||
           (c >= 0x06D6 && c <= 0x06DC) || (c >= 0x06DF && c <= 0x06E4) ||
           (c >= 0x06E7 && c <= 0x06E8) || (c >= 0x06EA && c <= 0x06ED);
}

std::u32string Decode(std::string_view utf8) {
    std::u32string out;
    for (size_t i = 0; i < utf8.size();) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        // The lead byte's high bits give the length. For E2 82 AC it is 3, the mask 0x7F >> 3
        // keeps 2, and two rounds of six bits give 0x20AC.
        int length = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
        if (length == 0 || i + length > utf8.size()) {
            ++i;  // an invalid lead byte or a cut sequence is dropped
            continue;
        }
        char32_t c = length == 1 ? b : b & (0x7F >> length);
        bool valid = true;
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(utf8[i + k]);
            valid = valid && (next & 0xC0) == 0x80;
            c = (c << 6) | (next & 0x3F);
        }
        if (!valid) {
            // Only the lead byte is skipped, so a valid character starting inside the broken
            // sequence is still found.
            ++i;
            continue;
        }
        out.push_back(c);
        i += length;
    }
    return out;
}

bool IsStrongOrNumber(BidiClass t) {
    return t == BidiClass::L || t == BidiClass::R || t == BidiClass::EN || t == BidiClass::AN;
}

// Levels of a right-to-left paragraph (level 1) without explicit embeddings.
std::vector<int> ResolveLevels(const std::u32string& text) {
    const size_t n = text.size();
    std::vector<BidiClass> original(n);
    std::vector<BidiClass> t(n);
    for (size_t i = 0; i < n; ++i) {
        original[i] = ClassOf(text[i]);
        t[i] = original[i];
    }
    // W1: a mark takes the class of the character before it (the paragraph's R at the start).
    for (size_t i = 0; i < n; ++i) {
        if (t[i] == BidiClass::NSM) {
            // Reads the class already resolved, so a run of marks takes over the class of the
            // letter it stands on.
            t[i] = i == 0 ? BidiClass::R : t[i - 1];
        }
    }
    // W2, W3: European digits after Arabic letters are Arabic digits; AL counts as R.
    BidiClass lastStrong = BidiClass::R;
    for (size_t i = 0; i < n; ++i) {
        if (t[i] == BidiClass::EN && lastStrong == BidiClass::AL) {
            t[i] = BidiClass::AN;
        }
        if (t[i] == BidiClass::L || t[i] == BidiClass::R || t[i] == BidiClass::AL) {
            lastStrong = t[i];
        }
    }
    // Must come after the digits step, which tells AL from R.
    for (auto& c : t) {
        if (c == BidiClass::AL) {
            c = BidiClass::R;
        }
    }
    // W4: one separator between two numbers of the same kind joins them.
    for (size_t i = 1; i + 1 < n; ++i) {
        if (t[i] == BidiClass::ES && t[i - 1] == BidiClass::EN && t[i + 1] == BidiClass::EN) {
            t[i] = BidiClass::EN;
        } else if (t[i] == BidiClass::CS && t[i - 1] == t[i + 1] &&
                   (t[i - 1] == BidiClass::EN || t[i - 1] == BidiClass::AN)) {
            t[i] = t[i - 1];
        }
    }
    // W5: terminators next to European digits become digits.
    for (size_t i = 0; i < n; ++i) {
        if (t[i] != BidiClass::ET) {
            continue;
        }
        size_t end = i;
        while (end < n && t[end] == BidiClass::ET) {
            ++end;
        }
        const bool touches =
            (i > 0 && t[i - 1] == BidiClass::EN) || (end < n && t[end] == BidiClass::EN);
        for (size_t k = i; k < end; ++k) {
            t[k] = touches ? BidiClass::EN : BidiClass::ON;
        }
        // The loop's own step then continues at the first character after the run.
        i = end - 1;
    }
    // W6: what separators remain are neutral.
    for (auto& c : t) {
        if (c == BidiClass::ES || c == BidiClass::ET || c == BidiClass::CS) {
            c = BidiClass::ON;
        }
    }
    // W7: European digits after a left-to-right letter count as left-to-right.
    lastStrong = BidiClass::R;
    for (size_t i = 0; i < n; ++i) {
        if (t[i] == BidiClass::L || t[i] == BidiClass::R) {
            lastStrong = t[i];
        } else if (t[i] == BidiClass::EN && lastStrong == BidiClass::L) {
            t[i] = BidiClass::L;
        }
    }
    // Comes before the neutral step, which would otherwise give the two brackets of a pair their
    // directions separately.
    ResolveBracketPairs(text, original, t);
    // N1, N2: neutrals between two of the same direction take it; others the paragraph's.
    auto direction = [&](size_t i) {
        return t[i] == BidiClass::L ? BidiClass::L : BidiClass::R;  // EN, AN count as R
    };
    for (size_t i = 0; i < n; ++i) {
        if (IsStrongOrNumber(t[i])) {
            continue;
        }
        size_t end = i;
        while (end < n && !IsStrongOrNumber(t[end])) {
            ++end;
        }
        // Both ends of the line count as the paragraph's R. In "abc." the full stop lies between L
        // and that end, becomes R and is shown on the left: ".abc".
        const BidiClass before = i == 0 ? BidiClass::R : direction(i - 1);
        const BidiClass after = end == n ? BidiClass::R : direction(end);
        const BidiClass resolved = before == after ? before : BidiClass::R;
        for (size_t k = i; k < end; ++k) {
            t[k] = resolved;
        }
        i = end - 1;
    }
    // I2: on the paragraph's odd level, left-to-right text and numbers go one level up.
    std::vector<int> levels(n, 1);
    for (size_t i = 0; i < n; ++i) {
        if (t[i] == BidiClass::L || t[i] == BidiClass::EN || t[i] == BidiClass::AN) {
            levels[i] = 2;
        }
    }
    // L1: separators and the trailing white space go back to the paragraph's level.
    bool trailing = true;
    // Walks backwards so that white space at the end, or just before a separator, is met while
    // `trailing` still holds. The original classes are used because the neutral step has
    // overwritten them in `t`.
    for (size_t k = n; k-- > 0;) {
        const BidiClass c = original[k];
        const bool space = c == BidiClass::WS || c == BidiClass::BN || c == BidiClass::LRI ||
                           c == BidiClass::RLI || c == BidiClass::FSI || c == BidiClass::PDI;
        if (c == BidiClass::S || c == BidiClass::B) {
            levels[k] = 1;
            trailing = true;
        } else if (space && trailing) {
            levels[k] = 1;
        } else {
            trailing = false;
        }
    }
    return levels;
}

bool Joins(char type, bool toTheLeft) {
    // Left-joining means joining with the character after it in logical order.
    if (toTheLeft) {
        return type == 'D' || type == 'L' || type == 'C';
    }
    return type == 'D' || type == 'R' || type == 'C';
}

// Contextual forms and lam-alef ligatures, in logical order; a ligature's alef becomes 0.
void ShapeArabic(std::u32string& text, const std::vector<int>& levels) {
    const size_t n = text.size();
    std::vector<char> types(n);
    for (size_t i = 0; i < n; ++i) {
        types[i] = JoiningOf(text[i]);
    }
    // The nearest neighbour that is not transparent ('T'), or -1 at the edge of the text or when
    // its level differs: letters in runs of different direction do not join.
    auto previous = [&](size_t i) -> long {
        for (long k = static_cast<long>(i) - 1; k >= 0; --k) {
            if (types[k] != 'T') {
                return levels[k] == levels[i] ? k : -1;
            }
        }
        return -1;
    };
    auto next = [&](size_t i) -> long {
        for (size_t k = i + 1; k < n; ++k) {
            if (types[k] != 'T') {
                return levels[k] == levels[i] ? static_cast<long>(k) : -1;
            }
        }
        return -1;
    };
    std::vector<int> form(n, -1);  // 0 isolated, 1 final, 2 initial, 3 medial
    for (size_t i = 0; i < n; ++i) {
        if (types[i] == 'T' || types[i] == 'U') {
            continue;
        }
        const long before = previous(i);
        const long after = next(i);
        // A join needs both sides to allow it. Three 'D' letters get 2, 3, 1; with an 'R' in the
        // middle they get 2, 1, 0, since 'R' does not join the letter after it.
        const bool joinBefore = before >= 0 && Joins(types[before], true) && Joins(types[i], false);
        const bool joinAfter = after >= 0 && Joins(types[i], true) && Joins(types[after], false);
        form[i] = joinBefore ? (joinAfter ? 3 : 1) : (joinAfter ? 2 : 0);
    }
    for (size_t i = 0; i < n; ++i) {
        if (form[i] < 0) {
            continue;
        }
        // Checked before the plain forms, while the alef further on still has its base code. A lam
        // that joins only forwards gives the isolated ligature, one joined on both sides the final
        // one.
        if (text[i] == kLam && (form[i] == 2 || form[i] == 3)) {
            const long alef = next(i);
            if (alef >= 0 && alef == static_cast<long>(i) + 1) {
                if (const LamAlefEntry* ligature = LamAlefOf(text[alef])) {
                    text[i] = form[i] == 2 ? ligature->isolated : ligature->final;
                    // The place is kept so that `levels` still fits the text; ShapeLine leaves
                    // zeros out of the output. The form of -1 keeps this loop from shaping the
                    // alef again.
                    text[alef] = 0;
                    form[alef] = -1;
                    continue;
                }
            }
        }
        if (const FormEntry* forms = FormsOf(text[i])) {
            // A letter without the joined form asked for keeps the nearest one it has.
            const char32_t wanted = forms->forms[form[i]];
            // A missing medial form falls back to the final one, then to the isolated one; a
            // missing initial or final form only to the isolated one. With none of these, the
            // letter stays as it is.
            if (wanted != 0) {
                text[i] = wanted;
            } else if (form[i] == 3 && forms->forms[1] != 0) {
                text[i] = forms->forms[1];
            } else if (forms->forms[0] != 0 && form[i] != 0) {
                text[i] = forms->forms[0];
            }
        }
    }
}

std::string ShapeLine(std::string_view line) {
    std::u32string logical;
    for (char32_t c : Decode(line)) {
        // Dropped before anything is indexed, which also lets a lam and an alef with a mark
        // between them become neighbours and form a ligature.
        if (IsDiacritic(c)) {
            continue;
        }
        // '7' becomes U+0667. This happens before the levels are resolved, so the new digits are
        // the ones classified.
        logical.push_back(c >= '0' && c <= '9' ? kEasternArabicZero + (c - '0') : c);
    }
    if (logical.empty()) {
        return {};
    }
    // Resolved on the base letters, before the ligatures leave zeros in the text; the shaping
    // needs the levels to know where joining stops.
    const std::vector<int> levels = ResolveLevels(logical);
    ShapeArabic(logical, levels);
    for (size_t i = 0; i < logical.size(); ++i) {
        // Characters on the odd level are read from right to left, so an opening bracket there
        // must be drawn with its mirror image.
        if (levels[i] % 2 == 1) {
            logical[i] = MirrorOf(logical[i]);
        }
    }
    // L2: reverse every run at level 2, then the whole line (level 1).
    std::vector<size_t> order(logical.size());
    for (size_t i = 0; i < order.size(); ++i) {
        order[i] = i;
    }
    // Reversing a level 2 run first cancels the later reversal of the whole line, so it still
    // reads forwards. Two letters followed by the digits 12 have the order 0 1 3 2 and then 2 3 1
    // 0: the digits come first, in reading order, and the letters are reversed.
    for (size_t i = 0; i < order.size();) {
        if (levels[i] < 2) {
            ++i;
            continue;
        }
        size_t end = i;
        while (end < order.size() && levels[end] >= 2) {
            ++end;
        }
        std::reverse(order.begin() + static_cast<long>(i), order.begin() + static_cast<long>(end));
        i = end;
    }
    std::reverse(order.begin(), order.end());
    std::string out;
    for (size_t index : order) {
        if (logical[index] != 0) {
            desktop::AppendUtf8(logical[index], out);
        }
    }
    return out;
}

}  // namespace

std::string UnicodeShaper::Shape(std::string_view text) const {
    std::string shaped;
    size_t start = 0;
    // Each line is reordered on its own, so lines keep their sequence from top to bottom. Empty
    // lines and a newline at the end are preserved, because the part after the last newline is
    // shaped even when empty.
    while (true) {
        const size_t end = text.find('\n', start);
        shaped += ShapeLine(text.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos) {
            return shaped;
        }
        shaped += '\n';
        start = end + 1;
    }
}

}  // namespace bg::platform::web
