// Hashing and value noise.
#include "TextureNoise.h"

#include <algorithm>
#include <cmath>

namespace bg::assets {

namespace {

// The % operator keeps the sign of the dividend, so -1 % 4 is -1 and becomes 3 here. With a
// positive period the result lies in [0, period); a period of 0 is not allowed.
int Wrap(int value, int period) {
    const int r = value % period;
    return r < 0 ? r + period : r;
}

float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

}  // namespace

uint32_t Hash(int x, int y, uint32_t seed) {
    uint32_t h = seed * 0x9E3779B9u;
    h ^= static_cast<uint32_t>(x) * 0x85EBCA6Bu;
    h = (h ^ (h >> 13)) * 0xC2B2AE35u;
    h ^= static_cast<uint32_t>(y) * 0x27D4EB2Fu;
    h = (h ^ (h >> 16)) * 0x85EBCA6Bu;
    return h ^ (h >> 15);
}

float Random01(int x, int y, uint32_t seed) {
    // Dropping the low 8 bits leaves 24, which a float holds exactly. The largest result is
    // 16777215 / 16777216, so rounding cannot reach 1.
    return static_cast<float>(Hash(x, y, seed) >> 8) / 16777216.0f;
}

float PeriodicNoise(float x, float y, int periodX, int periodY, uint32_t seed) {
    // floor, unlike a plain cast, rounds down for negative x too: -0.25 gives cell -1 and fraction
    // 0.75.
    const float fx = std::floor(x);
    const float fy = std::floor(y);
    const int x0 = static_cast<int>(fx);
    const int y0 = static_cast<int>(fy);
    const float tx = SmoothStep(0.0f, 1.0f, x - fx);
    const float ty = SmoothStep(0.0f, 1.0f, y - fy);
    auto at = [&](int dx, int dy) {
        return Random01(Wrap(x0 + dx, periodX), Wrap(y0 + dy, periodY), seed);
    };
    return Lerp(Lerp(at(0, 0), at(1, 0), tx), Lerp(at(0, 1), at(1, 1), tx), ty);
}

float PeriodicFbm(float x, float y, int periodX, int periodY, int octaves, float gain,
                  uint32_t seed) {
    float sum = 0.0f;
    float weight = 1.0f;
    float total = 0.0f;
    for (int i = 0; i < octaves; ++i) {
        const int scale = 1 << i;
        // The period grows with the frequency, so an octave at scale 4 with periodX 4 wraps at 16,
        // again at x = 4.
        sum += weight * PeriodicNoise(x * static_cast<float>(scale), y * static_cast<float>(scale),
                                      periodX * scale, periodY * scale,
                                      seed + static_cast<uint32_t>(i) * 7919u);
        total += weight;
        weight *= gain;
    }
    // Dividing by the summed weights keeps the range; octaves must be at least 1, or this is 0 /
    // 0.
    return sum / total;
}

float SmoothStep(float edge0, float edge1, float x) {
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

}  // namespace bg::assets
