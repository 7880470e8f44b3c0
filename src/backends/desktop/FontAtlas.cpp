// Font loading, glyph rasterising and packing.
#include "backends/desktop/FontAtlas.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "backends/desktop/EmojiSequences.h"
#include "engine/Log.h"

namespace bg::platform::desktop {

namespace {

// Turns code points and emoji sequences into rectangles of two square textures, one holding
// single-channel coverage and one holding RGBA pictures. A request is answered from a cache or
// drawn by a font, the emoji pack or the system's text drawing, then packed onto shelves and
// uploaded. When a texture runs out of room it is only marked full; BeginFrame then empties both
// textures' shelves and the glyph caches together, so texture coordinates handed out during a
// frame stay good until the next one begins. The calls that create, fill or delete textures need
// the OpenGL context to be current.
constexpr int kAtlasSize = 1024;
constexpr int kPadding = 1;
// A line of text, in ems: room above the baseline for accented capitals (0.94 em in Noto
// Sans) and Arabic's tallest letters, below it for descenders. Every font is drawn at the
// same em, so the scripts match in size; the fonts' own line boxes (1.36 em in Noto Sans,
// 2.1 em in Noto Sans Arabic) would space the lines of a label far apart.
constexpr float kLineAscentEm = 0.95f;
constexpr float kLineDescentEm = 0.25f;
// An emoji picture stands in the line's box and keeps a little room on either side.
constexpr float kEmojiSideEm = 0.05f;
// The game's fonts, in the order they are asked: the first with a glyph draws it.
constexpr const char* kFontFiles[] = {"NotoSans-Regular.ttf", "NotoSansArabic-Regular.ttf",
                                      "DejaVuSans.ttf"};
constexpr const char* kEmojiPackFile = "emoji.pack";
constexpr char32_t kReplacement = 0xFFFD;

// Font index from bit 48, pixel size from bit 32, glyph index below: font 1, size 32, glyph 5
// gives 0x0001002000000005. The pixel size must stay below 65536, or it would run into the font's
// bits.
uint64_t GlyphKey(int font, int glyph, int pixelSize) {
    return (static_cast<uint64_t>(font) << 48) | (static_cast<uint64_t>(pixelSize) << 32) |
           static_cast<uint32_t>(glyph);
}

// Has no font part, because these keys are for code points that no loaded font has.
uint64_t CodepointKey(char32_t codepoint, int pixelSize) {
    return (static_cast<uint64_t>(pixelSize) << 32) | codepoint;
}

// Scales a straight-alpha RGBA picture to `width` x `height`, each pixel the average of the
// source pixels it covers (weighted by alpha, so transparent edges do not darken).
std::vector<uint8_t> ScalePicture(const EmojiPicture& picture, int width, int height) {
    std::vector<uint8_t> out(static_cast<size_t>(width) * height * 4, 0);
    const float sx = static_cast<float>(picture.width) / static_cast<float>(width);
    const float sy = static_cast<float>(picture.height) / static_cast<float>(height);
    for (int y = 0; y < height; ++y) {
        // The source rows of output row y: shrinking 136 rows to 32 gives a step of 4.25, so row 1
        // averages rows 4 to 7. When enlarging, a span can come out empty; the max below keeps at
        // least one row, so `count` is never zero.
        const int y0 = std::min(picture.height - 1, static_cast<int>(static_cast<float>(y) * sy));
        const int y1 = std::max(
            y0 + 1, std::min(picture.height, static_cast<int>(static_cast<float>(y + 1) * sy)));
        for (int x = 0; x < width; ++x) {
            const int x0 =
                std::min(picture.width - 1, static_cast<int>(static_cast<float>(x) * sx));
            const int x1 = std::max(
                x0 + 1, std::min(picture.width, static_cast<int>(static_cast<float>(x + 1) * sx)));
            float sum[4] = {0, 0, 0, 0};
            for (int py = y0; py < y1; ++py) {
                for (int px = x0; px < x1; ++px) {
                    const uint8_t* p =
                        &picture.rgba[(static_cast<size_t>(py) * picture.width + px) * 4];
                    const float a = p[3];
                    sum[0] += p[0] * a;
                    sum[1] += p[1] * a;
                    sum[2] += p[2] * a;
                    sum[3] += a;
                }
            }
            const auto count = static_cast<float>((y1 - y0) * (x1 - x0));
            uint8_t* o = &out[(static_cast<size_t>(y) * width + x) * 4];
            for (int c = 0; c < 3; ++c) {
                // An opaque red pixel averaged with a transparent black one stays 255 red, since
                // the black has no weight, and gets alpha 128. A fully transparent area has no
                // weights to divide by and becomes 0.
                o[c] = sum[3] > 0 ? static_cast<uint8_t>(std::min(255.0f, sum[c] / sum[3])) : 0;
            }
            o[3] = static_cast<uint8_t>(std::lround(sum[3] / count));
        }
    }
    return out;
}

GLuint CreateTexture(GLint format, GLenum layout) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    const size_t bytes = format == GL_RGBA8 ? 4 : 1;
    // Cleared explicitly, because storage allocated without data has undefined contents.
    std::vector<unsigned char> blank(bytes * kAtlasSize * kAtlasSize, 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, format, kAtlasSize, kAtlasSize, 0, layout, GL_UNSIGNED_BYTE,
                 blank.data());
    // The default minifying filter expects mipmaps; with only level 0 present the texture would be
    // incomplete and could not be sampled.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return texture;
}

}  // namespace

// `info` points into `data` rather than copying it, so the file's bytes must live unchanged as
// long as the font is used.
struct FontAtlas::Font {
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
};

// Fills shelves from left to right and top to bottom. A shelf grows to its tallest item, and the
// next one starts below that. On false, `atX` and `atY` are left as they were.
bool FontAtlas::Shelves::Pack(int width, int itemHeight, int& atX, int& atY) {
    // An item over 1023 pixels either way would not fit an empty texture either, so it is refused
    // without setting `full`: starting over would not help.
    if (width + kPadding > kAtlasSize || itemHeight + kPadding > kAtlasSize) {
        return false;
    }
    // With x at 1000, an item 30 wide would need 1031 columns, so it opens a new shelf; if the
    // current one is 40 high, y moves down by 41. The extra pixel keeps linear filtering from
    // reaching into a neighbour.
    if (x + width + kPadding > kAtlasSize) {
        y += height + kPadding;
        x = 0;
        height = 0;
    }
    if (y + itemHeight + kPadding > kAtlasSize) {
        full = true;
        return false;
    }
    atX = x;
    atY = y;
    x += width + kPadding;
    height = std::max(height, itemHeight);
    return true;
}

// A missing or unreadable font is logged and skipped; only having none at all is fatal. The
// textures are made after that check, because the destructor does not run when a constructor
// throws and they would not be deleted.
FontAtlas::FontAtlas(const FontSources& sources) : sources_(sources) {
    for (const char* file : kFontFiles) {
        const std::filesystem::path path = sources_.fonts / file;
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            engine::Log::Error("font not found: " + path.string());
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
        throw std::runtime_error("no font could be read from " + sources_.fonts.string());
    }
    letters_.texture = CreateTexture(GL_R8, GL_RED);
    colours_.texture = CreateTexture(GL_RGBA8, GL_RGBA);
}

FontAtlas::~FontAtlas() {
    glDeleteTextures(1, &letters_.texture);
    glDeleteTextures(1, &colours_.texture);
}

void FontAtlas::BeginFrame() {
    if (!letters_.full && !colours_.full) {
        return;
    }
    // Start over: glyphs of the coming frames are rasterised again as they are needed.
    glyphs_.clear();
    // The system's glyphs may lie in either texture, so the caches and both sets of shelves have
    // to go together even when only one is full.
    sequences_.clear();
    systemGlyphs_.clear();
    letters_.Reset();
    colours_.Reset();
    letters_.full = colours_.full = false;
    // Changes whenever the texture coordinates handed out so far stop being valid.
    ++generation_;
}

// Appends the folder's fonts to `fonts_`. With the error code, a folder that cannot be opened
// counts as empty instead of throwing; `required` decides whether finding no font files is logged.
void FontAtlas::LoadFonts(const std::filesystem::path& folder, bool required) {
    std::error_code error;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string extension = entry.path().extension().string();
        if (extension == ".ttf" || extension == ".otf") {
            files.push_back(entry.path());
        }
    }
    if (files.empty() && required) {
        engine::Log::Error("no fallback fonts in " + folder.string());
    }
    // The directory is listed in no particular order, while the order in `fonts_` decides which
    // font draws a character that several have.
    std::sort(files.begin(), files.end());
    for (const std::filesystem::path& path : files) {
        std::ifstream in(path, std::ios::binary);
        auto font = std::make_unique<Font>();
        font->data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        // An empty or unopened file gets -1 without its bytes being looked at, the same answer as
        // for data that is no font.
        const int offset =
            font->data.empty() ? -1 : stbtt_GetFontOffsetForIndex(font->data.data(), 0);
        if (offset < 0 || stbtt_InitFont(&font->info, font->data.data(), offset) == 0) {
            engine::Log::Error("font not readable: " + path.string());
            continue;
        }
        fonts_.push_back(std::move(font));
    }
}

// Index of the first font with a glyph for `codepoint`, or -1. Glyph index 0 is the font's missing
// glyph, so it counts as not found. The first miss loads the fallback fonts and searches those
// too.
int FontAtlas::FontFor(char32_t codepoint) {
    for (size_t i = 0; i < fonts_.size(); ++i) {
        if (stbtt_FindGlyphIndex(&fonts_[i]->info, static_cast<int>(codepoint)) != 0) {
            return static_cast<int>(i);
        }
    }
    if (fallbackLoaded_ || sources_.fallback.empty()) {
        return -1;
    }
    // Set before loading, so the folder is read once even if it holds nothing usable. The new
    // fonts go after the existing ones, which keeps the font indices inside cached glyph keys
    // valid.
    fallbackLoaded_ = true;
    const size_t first = fonts_.size();
    // A fallback folder that does not exist is accepted silently; one that exists but has no fonts
    // is logged.
    LoadFonts(sources_.fallback, std::filesystem::exists(sources_.fallback));
    for (size_t i = first; i < fonts_.size(); ++i) {
        if (stbtt_FindGlyphIndex(&fonts_[i]->info, static_cast<int>(codepoint)) != 0) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Packs the pixels and fills in the glyph's texture coordinates; the caller sets its box and
// advance. `rgba` must match the format of the shelves' texture. On false, `glyph` is unchanged.
bool FontAtlas::Upload(Shelves& shelves, int width, int height, const uint8_t* pixels, bool rgba,
                       Glyph& glyph) {
    int atX = 0;
    int atY = 0;
    if (!shelves.Pack(width, height, atX, atY)) {
        return false;
    }
    glBindTexture(GL_TEXTURE_2D, shelves.texture);
    // Rows are packed tightly. With OpenGL's default alignment of 4, a coverage row 5 pixels wide
    // would be read as 8 bytes and the glyph would come out slanted.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, atX, atY, width, height, rgba ? GL_RGBA : GL_RED,
                    GL_UNSIGNED_BYTE, pixels);
    constexpr float kInv = 1.0f / kAtlasSize;
    glyph.drawable = true;
    // An item 32 wide at x 512 spans 0.5 to 0.53125.
    glyph.uvMin = {static_cast<float>(atX) * kInv, static_cast<float>(atY) * kInv};
    glyph.uvMax = {static_cast<float>(atX + width) * kInv, static_cast<float>(atY + height) * kInv};
    return true;
}

const Glyph& FontAtlas::FontGlyph(int fontIndex, int glyphIndex, int pixelSize, bool replacement) {
    const uint64_t key = GlyphKey(fontIndex, glyphIndex, pixelSize);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) {
        return it->second;
    }
    const stbtt_fontinfo& info = fonts_[static_cast<size_t>(fontIndex)]->info;
    const float scale = stbtt_ScaleForMappingEmToPixels(&info, static_cast<float>(pixelSize));
    Glyph glyph;
    glyph.replacement = replacement;
    int advance = 0;
    int bearing = 0;
    stbtt_GetGlyphHMetrics(&info, glyphIndex, &advance, &bearing);
    glyph.advance = static_cast<float>(advance) * scale;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(&info, glyphIndex, scale, scale, &x0, &y0, &x1, &y1);
    const int width = x1 - x0;
    const int height = y1 - y0;
    // A space has an empty box: it skips the upload and is cached with its advance alone.
    if (width > 0 && height > 0) {
        std::vector<unsigned char> bitmap(static_cast<size_t>(width) * height);
        stbtt_MakeGlyphBitmap(&info, bitmap.data(), width, height, width, scale, scale, glyphIndex);
        if (!Upload(letters_, width, height, bitmap.data(), false, glyph)) {
            // Did not fit this frame: drawn as a blank, rasterised again after the reset.
            overflow_ = glyph;
            // One slot serves all glyphs that found no room, so the next one overwrites what this
            // reference shows. It stays out of `glyphs_`, so a later call tries again.
            return overflow_;
        }
        glyph.x0 = static_cast<float>(x0);
        glyph.y0 = static_cast<float>(y0);
        glyph.x1 = static_cast<float>(x1);
        glyph.y1 = static_cast<float>(y1);
    }
    return glyphs_.emplace(key, glyph).first->second;
}

// Nothing comes back when there is no system drawing or it cannot draw `text`. A result without
// usable pixels still gives a glyph that carries the advance.
std::optional<Glyph> FontAtlas::FromSystem(std::span<const char32_t> text, int pixelSize) {
    if (sources_.system == nullptr) {
        return std::nullopt;
    }
    std::optional<SystemGlyph> drawn = sources_.system->Draw(text, pixelSize);
    if (!drawn) {
        return std::nullopt;
    }
    Glyph glyph;
    glyph.advance = drawn->advance;
    glyph.colour = drawn->colour;
    if (drawn->width <= 0 || drawn->height <= 0 ||
        drawn->rgba.size() != static_cast<size_t>(drawn->width) * drawn->height * 4) {
        return glyph;
    }
    bool placed = false;
    if (drawn->colour) {
        placed = Upload(colours_, drawn->width, drawn->height, drawn->rgba.data(), true, glyph);
    } else {
        // A glyph that is not in colour keeps only its alpha, one byte per pixel, and shares the
        // texture of the fonts' letters.
        std::vector<uint8_t> coverage(static_cast<size_t>(drawn->width) * drawn->height);
        for (size_t i = 0; i < coverage.size(); ++i) {
            coverage[i] = drawn->rgba[i * 4 + 3];
        }
        placed = Upload(letters_, drawn->width, drawn->height, coverage.data(), false, glyph);
    }
    if (!placed) {
        glyph.drawable = false;
    }
    glyph.x0 = drawn->left;
    glyph.y0 = drawn->top;
    glyph.x1 = drawn->left + static_cast<float>(drawn->width);
    glyph.y1 = drawn->top + static_cast<float>(drawn->height);
    return glyph;
}

// Asks in a fixed order: invisible code points, the fonts including the fallback ones, the system,
// and last the replacement sign. The blank glyphs are static so that the returned reference stays
// valid.
const Glyph& FontAtlas::GetGlyph(char32_t codepoint, int pixelSize) {
    if (IsInvisible(codepoint)) {
        static const Glyph kNothing{};
        return kNothing;
    }
    const int fontIndex = FontFor(codepoint);
    if (fontIndex >= 0) {
        return FontGlyph(fontIndex,
                         stbtt_FindGlyphIndex(&fonts_[static_cast<size_t>(fontIndex)]->info,
                                              static_cast<int>(codepoint)),
                         pixelSize, false);
    }
    const uint64_t key = CodepointKey(codepoint, pixelSize);
    if (auto it = systemGlyphs_.find(key); it != systemGlyphs_.end()) {
        return it->second;
    }
    if (std::optional<Glyph> drawn = FromSystem(std::span(&codepoint, 1), pixelSize)) {
        return systemGlyphs_.emplace(key, *drawn).first->second;
    }
    // The sign can come from any loaded font; if none has it, the result is a blank without
    // advance.
    const int replacementFont = FontFor(kReplacement);
    if (replacementFont < 0) {
        static const Glyph kNothing{};
        return kNothing;
    }
    return FontGlyph(replacementFont,
                     stbtt_FindGlyphIndex(&fonts_[static_cast<size_t>(replacementFont)]->info,
                                          static_cast<int>(kReplacement)),
                     pixelSize, true);
}

// The result points into `sequences_` and is good until BeginFrame clears it; null means neither
// the pack nor the system has a picture. The empty entry is inserted before the search, so a
// failed search is remembered too and not repeated for this sequence and size.
const Glyph* FontAtlas::GetEmoji(std::span<const char32_t> sequence, int pixelSize) {
    auto [it, added] =
        sequences_.try_emplace({std::u32string(sequence.begin(), sequence.end()), pixelSize});
    if (!added) {
        return it->second ? &*it->second : nullptr;
    }
    // Opened at the first emoji asked for. A pack that turns out empty is kept as well, so the
    // file is not tried again.
    if (emoji_ == nullptr && !sources_.fallback.empty()) {
        emoji_ = std::make_unique<EmojiPack>(sources_.fallback / kEmojiPackFile);
    }
    std::optional<EmojiPicture> picture;
    if (emoji_ != nullptr) {
        picture = emoji_->Find(sequence);
    }
    if (!picture) {
        it->second = FromSystem(sequence, pixelSize);
        return it->second ? &*it->second : nullptr;
    }
    const auto em = static_cast<float>(pixelSize);
    // With 128 pixels per em and size 32 the scale is 0.25: a 136 x 128 picture becomes 34 x 32
    // and advances by 34 + 2 * 1.6 = 37.2. At least one pixel each way remains, as ScalePicture
    // divides by both sizes.
    const float scale = em / picture->pixelsPerEm;
    const int width = std::max(1, static_cast<int>(std::lround(picture->width * scale)));
    const int height = std::max(1, static_cast<int>(std::lround(picture->height * scale)));
    Glyph glyph;
    glyph.colour = true;
    glyph.advance = static_cast<float>(width) + 2.0f * kEmojiSideEm * em;
    const std::vector<uint8_t> pixels = ScalePicture(*picture, width, height);
    if (Upload(colours_, width, height, pixels.data(), true, glyph)) {
        // Centred on the line's box.
        const float middle = 0.5f * (kLineDescentEm - kLineAscentEm) * em;
        // Relative to the baseline, y downwards. For that 34 x 32 picture at size 32, the middle
        // is -11.2, so y runs from -27 to 5 and x from 2 to 36. Whole numbers keep the picture's
        // pixels on the screen's pixels.
        glyph.x0 = std::round(kEmojiSideEm * em);
        glyph.y0 = std::round(middle - 0.5f * static_cast<float>(height));
        glyph.x1 = glyph.x0 + static_cast<float>(width);
        glyph.y1 = glyph.y0 + static_cast<float>(height);
    }
    // Stored even when there was no room, so the advance still holds the picture's place in the
    // line.
    it->second = glyph;
    return &*it->second;
}

// Pairs are kerned only within one font, since a kerning table knows only its own glyphs; across
// fonts, or without a font, the result is 0. The table's value is in font units and is scaled like
// the advances.
float FontAtlas::Kerning(char32_t left, char32_t right, int pixelSize) {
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

// The same for all fonts, so a line keeps its height when fallback glyphs appear in it: size 32
// gives ascent 30.4, descent 8 and line height 38.4.
FontMetrics FontAtlas::Metrics(int pixelSize) const {
    const auto em = static_cast<float>(pixelSize);
    return {.ascent = kLineAscentEm * em,
            .descent = kLineDescentEm * em,
            .lineHeight = (kLineAscentEm + kLineDescentEm) * em};
}

}  // namespace bg::platform::desktop
