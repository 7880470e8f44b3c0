/*
 * Searches for the font size by halving the range between the smallest and the full size, laying
 * the text out at each size tried, which relies on a smaller size fitting whenever a larger one
 * does.
 */
#include "backends/desktop/TextFit.h"

#include <algorithm>

namespace bg::platform::desktop {

namespace {

constexpr float kSlack = 0.5f;  // pixels

bool Fits(const TextBlock& block, engine::Vec2 box) {
    // max_element on an empty range gives the end iterator, which must not be read.
    const float widest = block.lineWidths.empty()
                             ? 0.0f
                             : *std::max_element(block.lineWidths.begin(), block.lineWidths.end());
    return widest <= box.x + kSlack && block.height <= box.y + kSlack;
}

}  // namespace

TextBlock FitText(const std::function<TextBlock(int pixelSize, bool breakWords)>& layout,
                  engine::Vec2 box, int pixelSize, int minPixelSize) {
    TextBlock block = layout(pixelSize, false);
    if (minPixelSize >= pixelSize || Fits(block, box)) {
        return block;
    }
    // The largest size that fits lies in [low, high): low fits (or is the smallest allowed).
    int low = minPixelSize;
    int high = pixelSize;
    TextBlock best = layout(low, false);
    if (!Fits(best, box)) {
        return layout(low, true);
    }
    // `best` is the layout at `low`, and `high` has already failed. From 10 to 20, with 16 the
    // largest that fits, the sizes tried are 15, 17 and 16.
    while (high - low > 1) {
        const int middle = (low + high) / 2;
        TextBlock tried = layout(middle, false);
        if (Fits(tried, box)) {
            low = middle;
            best = std::move(tried);
        } else {
            high = middle;
        }
    }
    return best;
}

}  // namespace bg::platform::desktop
