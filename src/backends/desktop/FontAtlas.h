// FontAtlas: the game's fonts (stb_truetype) and a GL texture of rasterised glyphs. Fonts
// are tried in order for each character (Noto Sans, Noto Sans Arabic, DejaVu Sans), so
// Latin, Arabic presentation forms and rarer symbols all find a glyph. The pixel size asked
// for is the em of every font, so the scripts stand equally tall. Glyphs are rasterised on
// first use and packed in rows; when the texture is full it is emptied at the start of the
// next frame.
#pragma once

#include <GLES3/gl3.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Math.h"

namespace bg::platform::desktop {

struct Glyph {
    bool drawable = false;  // false for blanks and glyphs that did not fit this frame
    engine::Vec2 uvMin{0.0f};
    engine::Vec2 uvMax{0.0f};
    // Bitmap box relative to the pen position on the baseline, pixels, y down.
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    float advance = 0;
};

struct FontMetrics {
    float ascent = 0;   // pixels above the baseline
    float descent = 0;  // pixels below (positive)
    float lineHeight = 0;
};

class FontAtlas {
public:
    // Reads the font files from `fontsDir`; throws std::runtime_error when none is readable.
    explicit FontAtlas(const std::filesystem::path& fontsDir);
    ~FontAtlas();
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    // Call once per frame before drawing text.
    void BeginFrame();
    // Counts the times the texture was emptied: glyphs (and layouts pointing at them) from
    // an earlier generation are gone.
    uint64_t Generation() const { return generation_; }
    const Glyph& GetGlyph(char32_t codepoint, int pixelSize);
    float Kerning(char32_t left, char32_t right, int pixelSize) const;
    FontMetrics Metrics(int pixelSize) const;
    GLuint Texture() const { return texture_; }
    size_t FontCount() const { return fonts_.size(); }

private:
    struct Font;
    // Index of the first font that has a glyph for `codepoint`, or -1.
    int FontFor(char32_t codepoint) const;
    bool Pack(int width, int height, int& x, int& y);

    std::vector<std::unique_ptr<Font>> fonts_;
    std::unordered_map<uint64_t, Glyph> glyphs_;
    Glyph overflow_;
    GLuint texture_ = 0;
    int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
    bool full_ = false;
    uint64_t generation_ = 0;
};

}  // namespace bg::platform::desktop
