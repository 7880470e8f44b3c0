// TextLayout: breaks a label's text into lines (LineBreaker) and places each glyph. Pixel
// units, y down, origin at the top-left of the text block. Glyphs are laid out left to right:
// right-to-left languages arrive already shaped into display order.
#pragma once

#include <string_view>
#include <vector>

#include "backends/desktop/FontAtlas.h"

namespace bg::platform::desktop {

struct PlacedGlyph {
    const Glyph* glyph = nullptr;
    float x = 0;  // pen position
    float baseline = 0;
    int line = 0;
};

struct TextBlock {
    std::vector<PlacedGlyph> glyphs;
    std::vector<float> lineWidths;
    float height = 0;
    int pixelSize = 0;  // the size the glyphs were laid out at
};

// `maxWidth` <= 0 means no wrapping; `breakWords` breaks a word wider than a line between its
// letters (LineBreaker).
TextBlock LayoutText(FontAtlas& fonts, std::string_view text, int pixelSize, float maxWidth,
                     bool breakWords = false);

}  // namespace bg::platform::desktop
