// Emoji glyph bitmaps: strikes, colour conversion and scaling.
#include "EmojiBitmaps.h"

#include <algorithm>
#include <cstddef>

namespace bg::assets {

// Call this before loading glyphs, since the size chosen on the face decides which bitmap a load
// returns. Strikes are compared by height, and the first of equal ones wins.
void SelectLargestStrike(FT_Face face, int fallbackPixels) {
    if (face->num_fixed_sizes == 0) {
        // A width of 0 tells FreeType to use the same value as the height.
        FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(fallbackPixels));
        return;
    }
    int best = 0;
    for (int i = 1; i < face->num_fixed_sizes; ++i) {
        if (face->available_sizes[i].height > face->available_sizes[best].height) {
            best = i;
        }
    }
    FT_Select_Size(face, best);
}

// The bitmap must hold four bytes per pixel in BGRA order; the pixel mode is not checked here, so
// callers test it first.
Image ToRgba(const FT_Bitmap& bitmap) {
    Image image{static_cast<int>(bitmap.width), static_cast<int>(bitmap.rows), {}};
    image.rgba.resize(static_cast<size_t>(image.width) * image.height * 4);
    for (int y = 0; y < image.height; ++y) {
        // Rows are stepped by pitch, not width * 4, because FreeType may pad rows or give a
        // negative pitch; the signed cast keeps such a step negative.
        const uint8_t* row = bitmap.buffer + static_cast<ptrdiff_t>(y) * bitmap.pitch;
        for (int x = 0; x < image.width; ++x) {
            const uint8_t* px = row + x * 4;
            uint8_t* out = &image.rgba[(static_cast<size_t>(y) * image.width + x) * 4];
            const int a = px[3];
            // Divides the alpha back out: a stored 64 at alpha 128 becomes 64 * 255 / 128 = 127.
            // Zero alpha has no colour to recover and would divide by zero, and the cap keeps a
            // component larger than its alpha within a byte.
            auto unpremultiply = [a](int c) { return a == 0 ? 0 : std::min(255, c * 255 / a); };
            out[0] = static_cast<uint8_t>(unpremultiply(px[2]));
            out[1] = static_cast<uint8_t>(unpremultiply(px[1]));
            out[2] = static_cast<uint8_t>(unpremultiply(px[0]));
            out[3] = static_cast<uint8_t>(a);
        }
    }
    return image;
}

// The source needs a non-zero size and the cell must lie inside the target, as neither is checked.
// Pixels are overwritten, not blended, and the margins beside the picture stay as they were. A
// 256x128 source in a 128 cell gets scale 0.5, becomes 128x64 and sits 32 pixels down.
void DrawScaled(const Image& source, Image& target, int cellX, int cellY, int cellPixels) {
    const float scale =
        static_cast<float>(cellPixels) / static_cast<float>(std::max(source.width, source.height));
    // A very thin source could round down to nothing, so each side keeps at least one pixel.
    const int w = std::max(1, static_cast<int>(source.width * scale));
    const int h = std::max(1, static_cast<int>(source.height * scale));
    const int offX = cellX + (cellPixels - w) / 2;
    const int offY = cellY + (cellPixels - h) / 2;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const int sx0 = static_cast<int>(x / scale);
            const int sy0 = static_cast<int>(y / scale);
            // At scale 0.5, x = 3 covers source columns 6 and 7. When enlarging, both ends can
            // round to the same column, so sx0 + 1 keeps the box from being empty and count from
            // staying zero.
            const int sx1 =
                std::min(source.width, std::max(sx0 + 1, static_cast<int>((x + 1) / scale)));
            const int sy1 =
                std::min(source.height, std::max(sy0 + 1, static_cast<int>((y + 1) / scale)));
            // Average premultiplied colour so transparent edges do not darken.
            float sum[4] = {0, 0, 0, 0};
            int count = 0;
            for (int sy = sy0; sy < sy1; ++sy) {
                for (int sx = sx0; sx < sx1; ++sx) {
                    const uint8_t* p =
                        &source.rgba[(static_cast<size_t>(sy) * source.width + sx) * 4];
                    const float a = p[3] / 255.0f;
                    sum[0] += p[0] * a;
                    sum[1] += p[1] * a;
                    sum[2] += p[2] * a;
                    sum[3] += p[3];
                    ++count;
                }
            }
            uint8_t* out =
                &target.rgba[(static_cast<size_t>(offY + y) * target.width + offX + x) * 4];
            // Colour is divided by the mean alpha to make it straight again: an opaque pixel of
            // red 255 beside a transparent one gives alpha 127.5 and red 127.5 * 255 / 127.5 =
            // 255.
            const float alpha = sum[3] / count;
            for (int c = 0; c < 3; ++c) {
                out[c] =
                    alpha > 0
                        ? static_cast<uint8_t>(std::min(255.0f, sum[c] / count * 255.0f / alpha))
                        : 0;
            }
            out[3] = static_cast<uint8_t>(alpha);
        }
    }
}

}  // namespace bg::assets
