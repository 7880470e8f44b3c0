// Random numbers for the game. Seeded from the system at construction; tests seed it.
#pragma once

#include <cstdint>
#include <random>

namespace bg::engine {

class Random {
public:
    Random();
    void Seed(std::uint32_t seed);
    // Uniform integer in [lo, hi); gives lo when hi <= lo.
    int Range(int lo, int hi);
    // Uniform float in [lo, hi].
    float Range(float lo, float hi);

private:
    std::mt19937 generator_;
};

}  // namespace bg::engine
