// FontAtlas: the game's fonts (stb_truetype) and two GL textures of rasterised glyphs: the
// letters' coverage, and the colour pictures of emoji. Fonts are tried in order for each
// character (Noto Sans, Noto Sans Arabic, DejaVu Sans), so Latin, Arabic presentation forms
// and rarer symbols all find a glyph; for a character none of them has, the fallback fonts
// (the window's CJK and other scripts, loaded at the first such character) and then the
// platform's own text drawing (the browser's) are asked, and what is still missing is drawn
// as the replacement sign U+FFFD, never as an empty box. An emoji sequence is drawn from the
// emoji pack, or by the platform. The pixel size asked for is the em of every font, so the
// scripts stand equally tall. Glyphs are rasterised on first use and packed in rows; when a
// texture is full both are emptied at the start of the next frame.
#pragma once

#include <GLES3/gl3.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "backends/desktop/EmojiPack.h"
#include "backends/desktop/SystemGlyphs.h"
#include "engine/Math.h"

namespace bg::platform::desktop {

struct Glyph {
    bool drawable = false;     // false for blanks and glyphs that did not fit this frame
    bool colour = false;       // from the colour texture (an emoji picture), drawn untinted
    bool replacement = false;  // no font had the character: the replacement sign stands in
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

// Where the glyphs come from.
struct FontSources {
    std::filesystem::path fonts;     // the game's fonts, on every platform
    std::filesystem::path fallback;  // fonts of more scripts and the emoji pack (may be absent)
    SystemGlyphs* system = nullptr;  // the platform's own text drawing, asked last
};

class FontAtlas {
public:
    // Reads the game's fonts; throws std::runtime_error when none is readable.
    explicit FontAtlas(const FontSources& sources);
    ~FontAtlas();
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    // Call once per frame before drawing text.
    void BeginFrame();
    // Counts the times the textures were emptied: glyphs (and layouts pointing at them) from
    // an earlier generation are gone.
    uint64_t Generation() const { return generation_; }
    const Glyph& GetGlyph(char32_t codepoint, int pixelSize);
    // The picture of an emoji sequence, or none when neither the pack nor the platform has it.
    const Glyph* GetEmoji(std::span<const char32_t> sequence, int pixelSize);
    float Kerning(char32_t left, char32_t right, int pixelSize);
    FontMetrics Metrics(int pixelSize) const;
    GLuint Texture() const { return letters_.texture; }
    GLuint ColourTexture() const { return colours_.texture; }
    size_t FontCount() const { return fonts_.size(); }

private:
    struct Font;
    // A texture filled shelf by shelf.
    struct Shelves {
        GLuint texture = 0;
        int x = 0, y = 0, height = 0;
        bool full = false;
        bool Pack(int width, int itemHeight, int& atX, int& atY);
        void Reset() { x = y = height = 0; }
    };
    // Index of the first font that has a glyph for `codepoint`, or -1; loads the fallback
    // fonts the first time the game's own have none.
    int FontFor(char32_t codepoint);
    const Glyph& FontGlyph(int fontIndex, int glyphIndex, int pixelSize, bool replacement);
    // Places a bitmap in a texture: coverage (1 byte a pixel) or RGBA. False when it does not
    // fit this frame.
    bool Upload(Shelves& shelves, int width, int height, const uint8_t* pixels, bool rgba,
                Glyph& glyph);
    std::optional<Glyph> FromSystem(std::span<const char32_t> text, int pixelSize);
    void LoadFonts(const std::filesystem::path& folder, bool required);

    FontSources sources_;
    std::vector<std::unique_ptr<Font>> fonts_;
    bool fallbackLoaded_ = false;
    std::unique_ptr<EmojiPack> emoji_;
    std::unordered_map<uint64_t, Glyph> glyphs_;  // by font, glyph and size
    std::map<std::pair<std::u32string, int>, std::optional<Glyph>> sequences_;
    std::unordered_map<uint64_t, Glyph> systemGlyphs_;  // by code point and size
    Glyph overflow_;
    Shelves letters_;
    Shelves colours_;
    uint64_t generation_ = 0;
};

}  // namespace bg::platform::desktop
