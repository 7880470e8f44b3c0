// BrowserGlyphs: the browser's own fonts draw what the game's fonts lack (a name in Chinese,
// Japanese or Korean, in another script, or with emoji), on a 2D canvas of the page: the
// phone already carries these fonts, so the page does not. What the browser has no glyph
// for either (it would draw its empty box) is refused, and the game draws its replacement.
#pragma once

#include "backends/desktop/SystemGlyphs.h"

namespace bg::platform::web {

class BrowserGlyphs : public desktop::SystemGlyphs {
public:
    std::optional<desktop::SystemGlyph> Draw(std::span<const char32_t> text,
                                             int pixelSize) override;
};

}  // namespace bg::platform::web
