#include "backends/web/BrowserGlyphs.h"

#include <emscripten.h>

#include <array>
#include <cstdlib>
#include <string>

#include "backends/desktop/Utf8.h"

namespace bg::platform::web {

namespace {

// The largest bitmap drawn, in pixels along either side.
constexpr int kMaxSide = 1024;

// Draws `text` in white at an em of `pixelSize` on the page's glyph canvas. Returns a
// malloc'ed RGBA bitmap (straight alpha) and fills `metrics` with its width, height, left,
// top (from the pen on the baseline, y down), advance and whether it has colours; null when
// the text draws nothing, or draws exactly what a character no font has draws (the box).
// clang-format off
EM_JS(unsigned char*, DrawWithPageFonts, (const char* utf8, int pixelSize, int maxSide,
                                          int* metrics), {
    const text = UTF8ToString(utf8);
    const canvas = Module.bgGlyphCanvas || (Module.bgGlyphCanvas = document.createElement('canvas'));
    const context = canvas.getContext('2d', { willReadFrequently: true });
    const font = pixelSize + 'px sans-serif';
    const draw = (what) => {
        context.font = font;
        const m = context.measureText(what);
        const left = Math.floor(-m.actualBoundingBoxLeft) - 1;
        const top = Math.ceil(m.actualBoundingBoxAscent) + 1;
        const width = Math.ceil(m.actualBoundingBoxRight) + 1 - left;
        const height = top + Math.ceil(m.actualBoundingBoxDescent) + 1;
        if (!(width > 0 && height > 0 && width <= maxSide && height <= maxSide)) {
            return null;
        }
        canvas.width = width;
        canvas.height = height;
        context.font = font;
        context.fillStyle = '#fff';
        context.textBaseline = 'alphabetic';
        context.fillText(what, -left, top);
        return { left, top, width, height, advance: m.width,
                 pixels: context.getImageData(0, 0, width, height).data };
    };
    const same = (a, b) => a && b && a.width === b.width && a.height === b.height &&
                           a.pixels.every((v, i) => v === b.pixels[i]);
    const drawn = draw(text);
    if (!drawn || same(drawn, draw(String.fromCodePoint(0x10FFFD)))) return 0;
    let colour = 0;
    for (let i = 0; i < drawn.pixels.length && !colour; i += 4) {
        const [r, g, b, a] = [drawn.pixels[i], drawn.pixels[i + 1], drawn.pixels[i + 2], drawn.pixels[i + 3]];
        colour = a > 32 && (Math.abs(r - g) > 24 || Math.abs(g - b) > 24) ? 1 : 0;
    }
    const buffer = _malloc(drawn.pixels.length);
    HEAPU8.set(drawn.pixels, buffer);
    const out = metrics >> 2;
    HEAP32[out] = drawn.width;
    HEAP32[out + 1] = drawn.height;
    HEAP32[out + 2] = drawn.left;
    HEAP32[out + 3] = -drawn.top;
    HEAP32[out + 4] = Math.round(drawn.advance);
    HEAP32[out + 5] = colour;
    return buffer;
});
// clang-format on

}  // namespace

std::optional<desktop::SystemGlyph> BrowserGlyphs::Draw(std::span<const char32_t> text,
                                                        int pixelSize) {
    std::string utf8;
    for (char32_t c : text) {
        desktop::AppendUtf8(c, utf8);
    }
    std::array<int, 6> metrics{};
    unsigned char* pixels = DrawWithPageFonts(utf8.c_str(), pixelSize, kMaxSide, metrics.data());
    if (pixels == nullptr) {
        return std::nullopt;
    }
    desktop::SystemGlyph glyph;
    glyph.width = metrics[0];
    glyph.height = metrics[1];
    glyph.left = static_cast<float>(metrics[2]);
    glyph.top = static_cast<float>(metrics[3]);
    glyph.advance = static_cast<float>(metrics[4]);
    glyph.colour = metrics[5] != 0;
    glyph.rgba.assign(pixels, pixels + static_cast<size_t>(glyph.width) * glyph.height * 4);
    std::free(pixels);
    return glyph;
}

}  // namespace bg::platform::web
