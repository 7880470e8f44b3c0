// LineBreaker: splits text into lines at line breaks and, where a line would be wider than
// allowed, between words. Right-to-left paragraphs arrive in display order (the first word
// of the sentence is the rightmost), so they are filled from their right end: the top line
// holds the sentence's beginning. A word wider than a line keeps a line of its own, or with
// `breakWords` is broken between its letters, its beginning on the upper line.
#pragma once

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace bg::platform::desktop {

// [begin, end) code point ranges, top line first.
using LineRange = std::pair<size_t, size_t>;

// `measure(begin, end)` is the width of a run without spaces; `maxWidth` <= 0 means no
// wrapping.
std::vector<LineRange> BreakLines(const std::vector<char32_t>& text,
                                  const std::function<float(size_t, size_t)>& measure,
                                  float spaceWidth, float maxWidth, bool breakWords = false);

// Whether the range has more right-to-left letters (Hebrew, Arabic and their presentation
// forms) than left-to-right ones.
bool IsRightToLeft(const std::vector<char32_t>& text, size_t begin, size_t end);

}  // namespace bg::platform::desktop
