// bg-emoji-atlas FONT OUTPUT_BASE
//
// Rasterises the game's emoji pictures from a colour emoji font (CBDT bitmaps, read
// through FreeType) into one square-celled RGBA atlas: OUTPUT_BASE.png plus
// OUTPUT_BASE.txt with one line per emoji, "name x y width height" in pixels.
// Runs at build time only; the game never opens the emoji font itself.
#include <ft2build.h>
#include FT_FREETYPE_H

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kCellPixels = 128;
constexpr int kColumns = 4;

// The emojis offered in a match, in the order of their numbers.
constexpr char32_t kEmojis[] = {
    0x1F600,  // grinning face
    0x1F602,  // tears of joy
    0x1F60D,  // heart eyes
    0x1F60E,  // sunglasses
    0x1F62E,  // open mouth
    0x1F622,  // crying face
    0x1F621,  // pouting face
    0x1F914,  // thinking face
    0x1F44D,  // thumbs up
    0x1F44F,  // clapping hands
    0x1F525,  // fire
    0x1F3B2,  // game die
};
constexpr int kEmojiCount = static_cast<int>(sizeof(kEmojis) / sizeof(kEmojis[0]));

struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};

// Copies a BGRA (premultiplied) glyph bitmap into a straight-alpha RGBA image.
Image ToRgba(const FT_Bitmap& bitmap) {
    Image image{static_cast<int>(bitmap.width), static_cast<int>(bitmap.rows), {}};
    image.rgba.resize(static_cast<size_t>(image.width) * image.height * 4);
    for (int y = 0; y < image.height; ++y) {
        const uint8_t* row = bitmap.buffer + static_cast<ptrdiff_t>(y) * bitmap.pitch;
        for (int x = 0; x < image.width; ++x) {
            const uint8_t* px = row + x * 4;
            uint8_t* out = &image.rgba[(static_cast<size_t>(y) * image.width + x) * 4];
            const int a = px[3];
            auto unpremultiply = [a](int c) { return a == 0 ? 0 : std::min(255, c * 255 / a); };
            out[0] = static_cast<uint8_t>(unpremultiply(px[2]));
            out[1] = static_cast<uint8_t>(unpremultiply(px[1]));
            out[2] = static_cast<uint8_t>(unpremultiply(px[0]));
            out[3] = static_cast<uint8_t>(a);
        }
    }
    return image;
}

// Box-filters `source` into a cell of the atlas, keeping its aspect ratio and centring it.
void DrawScaled(const Image& source, Image& atlas, int cellX, int cellY) {
    const float scale =
        static_cast<float>(kCellPixels) / static_cast<float>(std::max(source.width, source.height));
    const int w = std::max(1, static_cast<int>(source.width * scale));
    const int h = std::max(1, static_cast<int>(source.height * scale));
    const int offX = cellX + (kCellPixels - w) / 2;
    const int offY = cellY + (kCellPixels - h) / 2;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const int sx0 = static_cast<int>(x / scale);
            const int sy0 = static_cast<int>(y / scale);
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
                &atlas.rgba[(static_cast<size_t>(offY + y) * atlas.width + offX + x) * 4];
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

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: bg-emoji-atlas FONT OUTPUT_BASE\n");
        return 2;
    }
    const std::string outputBase = argv[2];

    FT_Library library = nullptr;
    FT_Face face = nullptr;
    if (FT_Init_FreeType(&library) != 0 || FT_New_Face(library, argv[1], 0, &face) != 0) {
        std::fprintf(stderr, "bg-emoji-atlas: cannot open %s\n", argv[1]);
        return 1;
    }
    // Colour bitmap fonts carry fixed strikes; take the largest.
    if (face->num_fixed_sizes > 0) {
        int best = 0;
        for (int i = 1; i < face->num_fixed_sizes; ++i) {
            if (face->available_sizes[i].height > face->available_sizes[best].height) {
                best = i;
            }
        }
        FT_Select_Size(face, best);
    } else {
        FT_Set_Pixel_Sizes(face, 0, kCellPixels);
    }

    const int rows = (kEmojiCount + kColumns - 1) / kColumns;
    Image atlas{kColumns * kCellPixels, rows * kCellPixels, {}};
    atlas.rgba.assign(static_cast<size_t>(atlas.width) * atlas.height * 4, 0);

    std::string index;
    for (int i = 0; i < kEmojiCount; ++i) {
        if (FT_Load_Char(face, kEmojis[i], FT_LOAD_COLOR) != 0 ||
            face->glyph->bitmap.pixel_mode != FT_PIXEL_MODE_BGRA ||
            face->glyph->bitmap.width == 0) {
            std::fprintf(stderr, "bg-emoji-atlas: no colour glyph for U+%X\n",
                         static_cast<unsigned>(kEmojis[i]));
            return 1;
        }
        const int cellX = (i % kColumns) * kCellPixels;
        const int cellY = (i / kColumns) * kCellPixels;
        DrawScaled(ToRgba(face->glyph->bitmap), atlas, cellX, cellY);
        index += "emoji-" + std::to_string(i) + " " + std::to_string(cellX) + " " +
                 std::to_string(cellY) + " " + std::to_string(kCellPixels) + " " +
                 std::to_string(kCellPixels) + "\n";
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);

    const std::string png = outputBase + ".png";
    if (stbi_write_png(png.c_str(), atlas.width, atlas.height, 4, atlas.rgba.data(),
                       atlas.width * 4) == 0) {
        std::fprintf(stderr, "bg-emoji-atlas: cannot write %s\n", png.c_str());
        return 1;
    }
    std::ofstream(outputBase + ".txt") << index;
    return 0;
}
