// BoardTextures: the pictures of the 3D scene's materials, painted in code: wood grain,
// felt fibres, the points' inlay, the checkers' top pattern, the dice pips, the markers' edge
// and the table cloth. All are grey (the materials tint them), some with alpha; every side
// is a power of two, so the renderer's mipmaps halve evenly down to one texel. Those that
// repeat across a surface tile without a seam.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace bg::assets {

struct TextureImage {
    std::string name;  // the picture's name: <name>.png
    int width = 0;
    int height = 0;
    int channels = 1;  // 1 = grey, 2 = grey and alpha
    bool tiles = false;
    std::vector<uint8_t> pixels;  // rows top-down, `channels` bytes per pixel

    TextureImage(std::string name, int width, int height, int channels, bool tiles);
    // Stores `value` (0..1, clamped) in channel `channel` of pixel (x, y).
    void Set(int x, int y, int channel, float value);
    float Get(int x, int y, int channel) const;
};

// Every texture of the board, in a fixed order.
std::vector<TextureImage> MakeBoardTextures();

}  // namespace bg::assets
