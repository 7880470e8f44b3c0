// Greedy line breaking in both directions.
#include "backends/desktop/LineBreaker.h"

namespace bg::platform::desktop {

namespace {

bool IsRtlLetter(char32_t c) {
    return (c >= 0x0590 && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFDFF) ||
           (c >= 0xFE70 && c <= 0xFEFF);
}

bool IsLtrLetter(char32_t c) {
    return (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z') || (c >= 0x00C0 && c <= 0x024F) ||
           (c >= 0x0370 && c <= 0x052F);
}

std::vector<LineRange> Words(const std::vector<char32_t>& text, size_t begin, size_t end) {
    std::vector<LineRange> words;
    size_t i = begin;
    while (i < end) {
        while (i < end && text[i] == U' ') {
            ++i;
        }
        const size_t start = i;
        while (i < end && text[i] != U' ') {
            ++i;
        }
        if (i > start) {
            words.emplace_back(start, i);
        }
    }
    return words;
}

// Cuts the words wider than a line into pieces that fit, each as wide as a line can take;
// the piece left over is the word's end: its right end, or its left one in a right-to-left
// paragraph (whose words read from the right).
std::vector<LineRange> FittingPieces(const std::vector<LineRange>& words, bool fromRight,
                                     const std::function<float(size_t, size_t)>& measure,
                                     float maxWidth) {
    std::vector<LineRange> pieces;
    for (const auto& [begin, end] : words) {
        if (measure(begin, end) <= maxWidth) {
            pieces.emplace_back(begin, end);
            continue;
        }
        std::vector<LineRange> cut;
        size_t low = begin;
        size_t high = end;
        while (low < high) {
            // At least one letter a piece, however narrow the line.
            if (fromRight) {
                size_t start = high - 1;
                while (start > low && measure(start - 1, high) <= maxWidth) {
                    --start;
                }
                cut.emplace_back(start, high);
                high = start;
            } else {
                size_t stop = low + 1;
                while (stop < high && measure(low, stop + 1) <= maxWidth) {
                    ++stop;
                }
                cut.emplace_back(low, stop);
                low = stop;
            }
        }
        if (fromRight) {
            pieces.insert(pieces.end(), cut.rbegin(), cut.rend());
        } else {
            pieces.insert(pieces.end(), cut.begin(), cut.end());
        }
    }
    return pieces;
}

// Fills lines word by word, from the first word (left to right) or from the last one.
void BreakParagraph(const std::vector<char32_t>& text, size_t begin, size_t end,
                    const std::function<float(size_t, size_t)>& measure, float spaceWidth,
                    float maxWidth, bool breakWords, std::vector<LineRange>& lines) {
    const bool fromRight = IsRightToLeft(text, begin, end);
    const std::vector<LineRange> words =
        breakWords ? FittingPieces(Words(text, begin, end), fromRight, measure, maxWidth)
                   : Words(text, begin, end);
    if (words.empty()) {
        lines.emplace_back(begin, end);
        return;
    }
    const size_t count = words.size();
    size_t lineFirst = 0;  // index, in filling order, of the line's first word
    float lineWidth = 0;
    auto word = [&](size_t k) { return words[fromRight ? count - 1 - k : k]; };
    auto emit = [&](size_t first, size_t last) {  // filling-order indices, inclusive
        const LineRange a = word(first);
        const LineRange b = word(last);
        lines.emplace_back(fromRight ? b.first : a.first, fromRight ? a.second : b.second);
    };
    for (size_t k = 0; k < count; ++k) {
        const auto [wBegin, wEnd] = word(k);
        const float width = measure(wBegin, wEnd);
        if (k > lineFirst && lineWidth + spaceWidth + width > maxWidth) {
            emit(lineFirst, k - 1);
            lineFirst = k;
            lineWidth = width;
        } else {
            lineWidth += (k > lineFirst ? spaceWidth : 0.0f) + width;
        }
    }
    emit(lineFirst, count - 1);
}

}  // namespace

bool IsRightToLeft(const std::vector<char32_t>& text, size_t begin, size_t end) {
    int rtl = 0;
    int ltr = 0;
    for (size_t i = begin; i < end; ++i) {
        rtl += IsRtlLetter(text[i]) ? 1 : 0;
        ltr += IsLtrLetter(text[i]) ? 1 : 0;
    }
    return rtl > ltr;
}

std::vector<LineRange> BreakLines(const std::vector<char32_t>& text,
                                  const std::function<float(size_t, size_t)>& measure,
                                  float spaceWidth, float maxWidth, bool breakWords) {
    std::vector<LineRange> lines;
    size_t paragraphStart = 0;
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != U'\n') {
            continue;
        }
        if (maxWidth <= 0) {
            lines.emplace_back(paragraphStart, i);
        } else {
            BreakParagraph(text, paragraphStart, i, measure, spaceWidth, maxWidth, breakWords,
                           lines);
        }
        paragraphStart = i + 1;
    }
    return lines;
}

}  // namespace bg::platform::desktop
