/*
 * Draws uniform numbers from one generator, so each draw advances the state that later draws
 * depend on.
 */
#include "engine/Random.h"

namespace bg::engine {

Random::Random() : generator_(std::random_device{}()) {}

void Random::Seed(std::uint32_t seed) {
    generator_.seed(seed);
}

int Random::Range(int lo, int hi) {
    if (hi <= lo) {
        return lo;
    }
    // The distribution includes both of its ends, hence hi - 1: Range(0, 6) gives 0 to 5.
    return std::uniform_int_distribution<int>(lo, hi - 1)(generator_);
}

float Random::Range(float lo, float hi) {
    if (hi <= lo) {
        return lo;
    }
    return std::uniform_real_distribution<float>(lo, hi)(generator_);
}

}  // namespace bg::engine
