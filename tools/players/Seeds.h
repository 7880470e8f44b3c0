// Seeds: the mixing the duels use to derive a game's or a match's seed from the duel's.
#pragma once

#include <cstdint>
#include <random>

namespace bg {

// SplitMix64's finaliser: neighbouring inputs give unrelated outputs.
inline std::uint64_t SplitMix(std::uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

inline int RollDie(std::mt19937_64& rng) {
    return static_cast<int>(rng() % 6) + 1;
}

}  // namespace bg
