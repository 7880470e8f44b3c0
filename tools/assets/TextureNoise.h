// TextureNoise: deterministic noise for the textures generated at build time: integer
// hashing, smooth value noise on a lattice that wraps (so a texture made of it tiles) and
// sums of its octaves. The same inputs give the same values on every machine.
#pragma once

#include <cstdint>

namespace bg::assets {

// A well-mixed 32-bit hash of a lattice point.
uint32_t Hash(int x, int y, uint32_t seed);
// The hash as a value in [0, 1).
float Random01(int x, int y, uint32_t seed);
// Smooth value noise in [0, 1] at (x, y) lattice units; wraps every `periodX` cells in x and
// `periodY` in y.
float PeriodicNoise(float x, float y, int periodX, int periodY, uint32_t seed);
// `octaves` octaves of PeriodicNoise, each at twice the frequency and period of the last and
// `gain` times its weight; in [0, 1].
float PeriodicFbm(float x, float y, int periodX, int periodY, int octaves, float gain,
                  uint32_t seed);
// 0 below `edge0`, 1 above `edge1`, a smooth step between.
float SmoothStep(float edge0, float edge1, float x);

}  // namespace bg::assets
