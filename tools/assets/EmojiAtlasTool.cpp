// bg-emoji-atlas FONT OUTPUT_BASE
//
// Rasterises the game's emoji pictures from a colour emoji font (CBDT bitmaps, read
// through FreeType) into one square-celled RGBA atlas: OUTPUT_BASE.png plus
// OUTPUT_BASE.txt with one line per emoji, "name x y width height" in pixels.
// Runs at build time only; the game never opens the emoji font itself.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "EmojiBitmaps.h"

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
    bg::assets::SelectLargestStrike(face, kCellPixels);

    const int rows = (kEmojiCount + kColumns - 1) / kColumns;
    bg::assets::Image atlas{kColumns * kCellPixels, rows * kCellPixels, {}};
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
        bg::assets::DrawScaled(bg::assets::ToRgba(face->glyph->bitmap), atlas, cellX, cellY,
                               kCellPixels);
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
