// FitText: lays a label's text out at the largest pixel size, from its own size down to a
// smallest one, whose block fits the label's box (lines wrapped to its width, between words):
// a long name shrinks to fit its plate instead of spilling out. When even the smallest size
// does not fit, a word too long for a line is broken between its letters at that size.
#pragma once

#include <functional>

#include "backends/desktop/TextLayout.h"
#include "engine/Math.h"

namespace bg::platform::desktop {

// `layout(pixelSize, breakWords)` lays the text out wrapped to the box's width.
TextBlock FitText(const std::function<TextBlock(int pixelSize, bool breakWords)>& layout,
                  engine::Vec2 box, int pixelSize, int minPixelSize);

}  // namespace bg::platform::desktop
