// SystemGlyphs: a platform's own text drawing, asked for what the game's fonts lack: the
// browser draws with the phone's fonts (its CJK and colour emoji), so that the page need not
// carry them. The window has no such source; it carries its fallback fonts instead.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace bg::platform::desktop {

struct SystemGlyph {
    int width = 0;
    int height = 0;
    // Straight-alpha RGBA, rows from the top: a picture when `colour`, else white letters
    // whose alpha is their coverage.
    std::vector<uint8_t> rgba;
    bool colour = false;
    // The bitmap's top-left from the pen on the baseline, pixels, y down; the pen's advance.
    float left = 0;
    float top = 0;
    float advance = 0;
};

class SystemGlyphs {
public:
    virtual ~SystemGlyphs() = default;
    // `text` (one character, or one emoji sequence) drawn at an em of `pixelSize`, or none
    // when the platform has no glyph for it either.
    virtual std::optional<SystemGlyph> Draw(std::span<const char32_t> text, int pixelSize) = 0;
};

}  // namespace bg::platform::desktop
