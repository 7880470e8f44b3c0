// Font loading, glyph rasterising and packing.
#include "backends/desktop/FontAtlas.h"

#include <stb_truetype.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "engine/Log.h"

namespace bg::platform::desktop {

namespace {

constexpr int kAtlasSize = 1024;
constexpr int kPadding = 1;
// A line of text, in ems: room above the baseline for accented capitals (0.94 em in Noto
// Sans) and Arabic's tallest letters, below it for descenders. Every font is drawn at the
// same em, so the scripts match in size; the fonts' own line boxes (1.36 em in Noto Sans,
// 2.1 em in Noto Sans Arabic) would space the lines of a label far apart.
constexpr float kLineAscentEm = 0.95f;
constexpr float kLineDescentEm = 0.25f;
// The fallback order: the first font with a glyph for a character draws it.
constexpr const char* kFontFiles[] = {"NotoSans-Regular.ttf", "NotoSansArabic-Regular.ttf",
                                      "DejaVuSans.ttf"};

uint64_t GlyphKey(int font, int glyph, int pixelSize) {
    return (static_cast<uint64_t>(font) << 48) | (static_cast<uint64_t>(pixelSize) << 32) |
           static_cast<uint32_t>(glyph);
}

}  // namespace

struct FontAtlas::Font {
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
};

FontAtlas::FontAtlas(const std::filesystem::path& fontsDir) {
    for (const char* file : kFontFiles) {
        std::ifstream in(fontsDir / file, std::ios::binary);
        if (!in) {
            engine::Log::Error(std::string("font not found: ") + (fontsDir / file).string());
            continue;
        }
        auto font = std::make_unique<Font>();
        font->data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (stbtt_InitFont(&font->info, font->data.data(),
                           stbtt_GetFontOffsetForIndex(font->data.data(), 0)) == 0) {
            engine::Log::Error(std::string("font not readable: ") + file);
            continue;
        }
        fonts_.push_back(std::move(font));
    }
    if (fonts_.empty()) {
        throw std::runtime_error("no font could be read from " + fontsDir.string());
    }
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    std::vector<unsigned char> blank(static_cast<size_t>(kAtlasSize) * kAtlasSize, 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kAtlasSize, kAtlasSize, 0, GL_RED, GL_UNSIGNED_BYTE,
                 blank.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

FontAtlas::~FontAtlas() {
    glDeleteTextures(1, &texture_);
}

void FontAtlas::BeginFrame() {
    if (!full_) {
        return;
    }
    // Start over: glyphs of the coming frames are rasterised again as they are needed.
    glyphs_.clear();
    shelfX_ = shelfY_ = shelfHeight_ = 0;
    full_ = false;
    ++generation_;
}

int FontAtlas::FontFor(char32_t codepoint) const {
    for (size_t i = 0; i < fonts_.size(); ++i) {
        if (stbtt_FindGlyphIndex(&fonts_[i]->info, static_cast<int>(codepoint)) != 0) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

bool FontAtlas::Pack(int width, int height, int& x, int& y) {
    if (width + kPadding > kAtlasSize || height + kPadding > kAtlasSize) {
        return false;
    }
    if (shelfX_ + width + kPadding > kAtlasSize) {
        shelfY_ += shelfHeight_ + kPadding;
        shelfX_ = 0;
        shelfHeight_ = 0;
    }
    if (shelfY_ + height + kPadding > kAtlasSize) {
        full_ = true;
        return false;
    }
    x = shelfX_;
    y = shelfY_;
    shelfX_ += width + kPadding;
    shelfHeight_ = std::max(shelfHeight_, height);
    return true;
}

const Glyph& FontAtlas::GetGlyph(char32_t codepoint, int pixelSize) {
    int fontIndex = FontFor(codepoint);
    int glyphIndex = 0;
    if (fontIndex < 0) {
        fontIndex = 0;  // draws the first font's "missing" box
    } else {
        glyphIndex = stbtt_FindGlyphIndex(&fonts_[static_cast<size_t>(fontIndex)]->info,
                                          static_cast<int>(codepoint));
    }
    const uint64_t key = GlyphKey(fontIndex, glyphIndex, pixelSize);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) {
        return it->second;
    }
    const stbtt_fontinfo& info = fonts_[static_cast<size_t>(fontIndex)]->info;
    const float scale = stbtt_ScaleForMappingEmToPixels(&info, static_cast<float>(pixelSize));
    Glyph glyph;
    int advance = 0;
    int bearing = 0;
    stbtt_GetGlyphHMetrics(&info, glyphIndex, &advance, &bearing);
    glyph.advance = static_cast<float>(advance) * scale;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(&info, glyphIndex, scale, scale, &x0, &y0, &x1, &y1);
    const int width = x1 - x0;
    const int height = y1 - y0;
    int atX = 0;
    int atY = 0;
    if (width > 0 && height > 0 && Pack(width, height, atX, atY)) {
        std::vector<unsigned char> bitmap(static_cast<size_t>(width) * height);
        stbtt_MakeGlyphBitmap(&info, bitmap.data(), width, height, width, scale, scale, glyphIndex);
        glBindTexture(GL_TEXTURE_2D, texture_);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, atX, atY, width, height, GL_RED, GL_UNSIGNED_BYTE,
                        bitmap.data());
        glyph.drawable = true;
        glyph.x0 = static_cast<float>(x0);
        glyph.y0 = static_cast<float>(y0);
        glyph.x1 = static_cast<float>(x1);
        glyph.y1 = static_cast<float>(y1);
        constexpr float kInv = 1.0f / kAtlasSize;
        glyph.uvMin = {static_cast<float>(atX) * kInv, static_cast<float>(atY) * kInv};
        glyph.uvMax = {static_cast<float>(atX + width) * kInv,
                       static_cast<float>(atY + height) * kInv};
    } else if (width > 0 && height > 0) {
        // Did not fit this frame: drawn as a blank, rasterised again after the reset.
        overflow_ = glyph;
        return overflow_;
    }
    return glyphs_.emplace(key, glyph).first->second;
}

float FontAtlas::Kerning(char32_t left, char32_t right, int pixelSize) const {
    const int font = FontFor(left);
    if (font < 0 || font != FontFor(right)) {
        return 0.0f;
    }
    const stbtt_fontinfo& info = fonts_[static_cast<size_t>(font)]->info;
    const float scale = stbtt_ScaleForMappingEmToPixels(&info, static_cast<float>(pixelSize));
    return static_cast<float>(stbtt_GetCodepointKernAdvance(&info, static_cast<int>(left),
                                                            static_cast<int>(right))) *
           scale;
}

FontMetrics FontAtlas::Metrics(int pixelSize) const {
    const auto em = static_cast<float>(pixelSize);
    return {.ascent = kLineAscentEm * em,
            .descent = kLineDescentEm * em,
            .lineHeight = (kLineAscentEm + kLineDescentEm) * em};
}

}  // namespace bg::platform::desktop
