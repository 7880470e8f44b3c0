// A label's text shrinks, in whole pixel sizes, to the largest that fits its box, never
// below the smallest allowed; only then is a word broken between its letters.
#include <gtest/gtest.h>

#include <cmath>

#include "backends/desktop/TextFit.h"

namespace bg::platform::desktop {
namespace {

// A text of `characters` glyphs each 0.6 em wide on one line, or in `lines` lines.
TextBlock Layout(int characters, int lines, int pixelSize) {
    TextBlock block;
    for (int i = 0; i < lines; ++i) {
        block.lineWidths.push_back(0.6f * static_cast<float>(pixelSize * characters / lines));
    }
    block.height = 1.2f * static_cast<float>(pixelSize * lines);
    return block;
}

TEST(TextFitTest, ShrinksToTheLargestSizeThatFitsButNotBelowTheSmallest) {
    struct Case {
        int characters, lines;
        engine::Vec2 box;
        int size, minimum;
        int expectedSize, expectedLines;
        const char* what;
    };
    const Case cases[] = {
        {10, 1, {300, 50}, 40, 14, 40, 1, "fits as it is"},
        {20, 1, {300, 50}, 40, 14, 25, 1, "a long name shrinks to the plate's width"},
        {10, 3, {300, 60}, 40, 14, 16, 3, "wrapped lines shrink to the box's height"},
        {40, 1, {300, 50}, 40, 14, 14, 2, "never below the smallest: the word is broken"},
        {60, 1, {300, 50}, 12, 14, 12, 1, "a text drawn small already stays as it is"},
    };
    for (const Case& c : cases) {
        int largestTried = 0;
        const TextBlock block = FitText(
            [&](int size, bool breakWords) {
                largestTried = std::max(largestTried, size);
                // Broken between letters, the text takes twice the lines.
                return Layout(c.characters, breakWords ? 2 * c.lines : c.lines, size);
            },
            c.box, c.size, c.minimum);
        const int lines = static_cast<int>(block.lineWidths.size());
        EXPECT_EQ(lines, c.expectedLines) << c.what;
        EXPECT_FLOAT_EQ(block.height, 1.2f * static_cast<float>(c.expectedSize * lines)) << c.what;
        EXPECT_EQ(largestTried, c.size) << c.what;
    }
}

}  // namespace
}  // namespace bg::platform::desktop
