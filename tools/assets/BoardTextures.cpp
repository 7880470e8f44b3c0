// The texture recipes.
#include "BoardTextures.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "TextureNoise.h"

namespace bg::assets {

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kTwoPi = 6.2831853f;

float Fract(float x) {
    return x - std::floor(x);
}

// Fills a one-channel picture from a function of the texel centre (u, v in 0..1).
TextureImage Paint(const char* name, int width, int height, bool tiles,
                   const std::function<float(float u, float v)>& tone) {
    TextureImage image(name, width, height, 1, tiles);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(width);
            const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(height);
            image.Set(x, y, 0, tone(u, v));
        }
    }
    return image;
}

// Wood seen along the grain (u): growth rings across v, gently bent by slow noise, each
// ending in darker latewood, with fine fibres and pores along the grain.
TextureImage Wood() {
    constexpr int kRings = 16;
    return Paint("wood", 256, 256, true, [](float u, float v) {
        const float bend = PeriodicFbm(u * 2.0f, v * 2.0f, 2, 2, 3, 0.5f, 11) - 0.5f;
        const float growth = v * kRings + bend * 0.9f + 0.3f * std::sin(kTwoPi * u);
        const float ring = Fract(growth);
        const float latewood =
            SmoothStep(0.62f, 0.9f, ring) * (1.0f - SmoothStep(0.95f, 1.0f, ring));
        const float fibres = PeriodicNoise(u * 4.0f, v * 192.0f, 4, 192, 23);
        const float pores = Random01(static_cast<int>(u * 64.0f), static_cast<int>(v * 256.0f), 31);
        const float broad = PeriodicFbm(u * 2.0f, v * 3.0f, 2, 3, 2, 0.5f, 41);
        float tone = 0.94f - 0.24f * latewood;
        tone *= 0.88f + 0.12f * fibres;
        tone *= pores > 0.95f ? 0.86f : 1.0f;
        tone *= 0.92f + 0.10f * broad;
        return tone;
    });
}

// Felt: a light ground of fine mottling under many short fibres lying every way, a few
// lighter, a few darker. Fibres that cross an edge continue on the other side.
TextureImage Felt() {
    constexpr int kSize = 256;
    constexpr int kFibres = 2600;
    std::vector<float> tone(static_cast<size_t>(kSize) * kSize);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const float u = static_cast<float>(x) / kSize;
            const float v = static_cast<float>(y) / kSize;
            tone[static_cast<size_t>(y) * kSize + x] =
                0.86f + 0.06f * PeriodicFbm(u * 32.0f, v * 32.0f, 32, 32, 3, 0.6f, 53) +
                0.05f * PeriodicNoise(u * 6.0f, v * 6.0f, 6, 6, 59);
        }
    }
    for (int i = 0; i < kFibres; ++i) {
        const float cx = Random01(i, 0, 61) * kSize;
        const float cy = Random01(i, 1, 61) * kSize;
        const float angle = Random01(i, 2, 61) * kPi;
        const float length = 3.0f + Random01(i, 3, 61) * 7.0f;
        const float strength = (Random01(i, 4, 61) - 0.45f) * 0.16f;
        const float dx = std::cos(angle) * length * 0.5f;
        const float dy = std::sin(angle) * length * 0.5f;
        const int x0 = static_cast<int>(std::floor(cx - std::abs(dx) - 1.0f));
        const int x1 = static_cast<int>(std::ceil(cx + std::abs(dx) + 1.0f));
        const int y0 = static_cast<int>(std::floor(cy - std::abs(dy) - 1.0f));
        const int y1 = static_cast<int>(std::ceil(cy + std::abs(dy) + 1.0f));
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                // Distance of the texel centre from the fibre's segment.
                const float px = static_cast<float>(x) + 0.5f - (cx - dx);
                const float py = static_cast<float>(y) + 0.5f - (cy - dy);
                const float t = std::clamp(
                    (px * 2.0f * dx + py * 2.0f * dy) / (4.0f * (dx * dx + dy * dy)), 0.0f, 1.0f);
                const float distance = std::hypot(px - t * 2.0f * dx, py - t * 2.0f * dy);
                const float cover = 1.0f - SmoothStep(0.2f, 0.9f, distance);
                const int wx = (x % kSize + kSize) % kSize;
                const int wy = (y % kSize + kSize) % kSize;
                tone[static_cast<size_t>(wy) * kSize + wx] += strength * cover;
            }
        }
    }
    TextureImage image("felt", kSize, kSize, 1, true);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            image.Set(x, y, 0, tone[static_cast<size_t>(y) * kSize + x]);
        }
    }
    return image;
}

// A point: the triangle from the base (v = 0, across u) to the tip (v = 1, u = 0.5), with
// faint grain along it and an inlay near its long edges: a light band at the edge, then a
// thin dark line. Outside the triangle the picture keeps the edge's tone, so mipmaps do not
// bleed another colour in.
TextureImage Point() {
    // The point's size in scene units, so the inlay keeps its width along the taper.
    constexpr float kBase = 0.031f;
    constexpr float kLength = 0.178f;
    const float slant = std::hypot(kBase * 0.5f, kLength);
    return Paint("point", 128, 512, false, [&](float u, float v) {
        const float x = std::abs(u - 0.5f) * kBase;
        const float y = v * kLength;
        // Distance inside the nearer long edge (from (w/2, 0) to (0, L)).
        const float inside = ((kBase * 0.5f - x) * kLength - y * kBase * 0.5f) / slant;
        const float grain =
            PeriodicNoise(u * 10.0f, v * 3.0f, 10, 3, 71) * 0.6f +
            Random01(static_cast<int>(u * 128.0f), static_cast<int>(v * 24.0f), 73) * 0.4f;
        const float body = 0.90f + 0.06f * grain;
        const float line = SmoothStep(0.00055f, 0.00075f, inside) *
                           (1.0f - SmoothStep(0.00115f, 0.00135f, inside));
        const float edge = 1.0f - SmoothStep(0.0f, 0.0006f, inside);
        return std::max(body * (1.0f - 0.40f * line), edge);
    });
}

// The checker's top seen from above (radius 1 at the rim): a faint turned pattern of fine
// rings and a rosette in the middle; plain from the groove outwards, so the rim and bevel
// keep their colour.
TextureImage Checker() {
    return Paint("checker", 128, 128, false, [](float u, float v) {
        const float x = u * 2.0f - 1.0f;
        const float y = v * 2.0f - 1.0f;
        const float r = std::hypot(x, y);
        const float angle = std::atan2(y, x);
        const float field = 1.0f - SmoothStep(0.50f, 0.55f, r);
        const float rings = 0.5f + 0.5f * std::cos(r * kTwoPi * 9.0f);
        const float petals = 0.5f + 0.5f * std::cos(angle * 8.0f);
        const float rosette = (1.0f - SmoothStep(0.18f, 0.30f, r)) * petals;
        return 1.0f - field * (0.05f * rings * SmoothStep(0.28f, 0.34f, r) + 0.07f * rosette);
    });
}

// A pip: a disc of radius 0.42 round the middle with a soft edge and a shaded rim, so it
// looks pressed in; solid and light in the middle, where the die's body samples it.
TextureImage Pip() {
    constexpr int kSize = 64;
    TextureImage image("pip", kSize, kSize, 2, false);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const float u = (static_cast<float>(x) + 0.5f) / kSize - 0.5f;
            const float v = (static_cast<float>(y) + 0.5f) / kSize - 0.5f;
            const float r = std::hypot(u, v);
            const float texel = 1.0f / kSize;
            image.Set(x, y, 0, 1.0f - 0.22f * SmoothStep(0.22f, 0.42f, r));
            image.Set(x, y, 1, 1.0f - SmoothStep(0.42f - texel, 0.42f + texel, r));
        }
    }
    return image;
}

// The markers' profile across v: a soft outer edge, a dark band, the light middle (which the
// material tints), the dark band and the soft edge again. Plain along u.
TextureImage Marker() {
    TextureImage image("marker", 8, 64, 2, false);
    for (int y = 0; y < image.height; ++y) {
        const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(image.height);
        const float fromEdge = std::min(v, 1.0f - v);
        const float light = SmoothStep(0.15f, 0.19f, fromEdge);
        // The middle lets a little of what lies under it show, brightest along its line.
        const float alpha = SmoothStep(0.0f, 0.05f, fromEdge) * (1.0f - 0.12f * light);
        const float shine = 0.9f + 0.1f * SmoothStep(0.19f, 0.5f, fromEdge);
        for (int x = 0; x < image.width; ++x) {
            image.Set(x, y, 0, 0.06f + (shine - 0.06f) * light);
            image.Set(x, y, 1, alpha);
        }
    }
    return image;
}

// The table's cloth: a fine plain weave, threads alternately over and under, with slubs
// (thicker, lighter stretches) and a slow mottling.
TextureImage Table() {
    constexpr int kThreads = 64;
    return Paint("table", 256, 256, true, [](float u, float v) {
        const float cu = u * kThreads;
        const float cv = v * kThreads;
        const int column = static_cast<int>(cu);
        const int row = static_cast<int>(cv);
        const bool warpOnTop = ((column + row) & 1) == 0;
        // Across a thread its surface rounds off: brightest along its middle.
        const float across = warpOnTop ? Fract(cu) : Fract(cv);
        const float round = std::sin(across * kPi);
        const float slub =
            warpOnTop ? PeriodicNoise(static_cast<float>(column), v * 8.0f, kThreads, 8, 83)
                      : PeriodicNoise(u * 8.0f, static_cast<float>(row), 8, kThreads, 89);
        const float mottle = PeriodicFbm(u * 4.0f, v * 4.0f, 4, 4, 3, 0.5f, 97);
        return (0.68f + 0.24f * round + 0.10f * slub) * (0.90f + 0.10f * mottle);
    });
}

}  // namespace

TextureImage::TextureImage(std::string name, int width, int height, int channels, bool tiles)
    : name(std::move(name)),
      width(width),
      height(height),
      channels(channels),
      tiles(tiles),
      pixels(static_cast<size_t>(width) * height * channels, 0) {}

void TextureImage::Set(int x, int y, int channel, float value) {
    const float byte = std::round(std::clamp(value, 0.0f, 1.0f) * 255.0f);
    pixels[(static_cast<size_t>(y) * width + x) * channels + channel] = static_cast<uint8_t>(byte);
}

float TextureImage::Get(int x, int y, int channel) const {
    return pixels[(static_cast<size_t>(y) * width + x) * channels + channel] / 255.0f;
}

std::vector<TextureImage> MakeBoardTextures() {
    std::vector<TextureImage> textures;
    textures.push_back(Wood());
    textures.push_back(Felt());
    textures.push_back(Point());
    textures.push_back(Checker());
    textures.push_back(Pip());
    textures.push_back(Marker());
    textures.push_back(Table());
    return textures;
}

}  // namespace bg::assets
