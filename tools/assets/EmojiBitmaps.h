// Colour emoji bitmaps at build time: a glyph of a colour bitmap font (CBDT, through
// FreeType) as a straight-alpha RGBA image, and box-filtered into a square cell. Shared by
// the emoji atlas of the emoji bubbles and the emoji pack of names.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>
#include <vector>

namespace bg::assets {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};

// Colour bitmap fonts carry fixed strikes: selects the largest (or `fallbackPixels` for an
// outline font).
void SelectLargestStrike(FT_Face face, int fallbackPixels);
// Copies a BGRA (premultiplied) glyph bitmap into a straight-alpha RGBA image.
Image ToRgba(const FT_Bitmap& bitmap);
// Box-filters `source` into the `cellPixels` square at (cellX, cellY) of `target`, keeping
// its aspect ratio and centring it.
void DrawScaled(const Image& source, Image& target, int cellX, int cellY, int cellPixels);

}  // namespace bg::assets
