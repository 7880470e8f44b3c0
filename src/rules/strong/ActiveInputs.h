// ActiveInputs: the non-zero inputs of a network for one position, as (index, value)
// pairs, so the hidden layer adds just their weight rows.
#pragma once

#include <array>
#include <cstdint>

namespace bg {

struct ActiveInputs {
    // Every encoding lists fewer: four per point for at most 24 points, plus its
    // position-wide inputs.
    static constexpr int kCapacity = 128;

    std::array<std::uint8_t, kCapacity> index;
    std::array<float, kCapacity> value;
    int count = 0;

    void Add(int at, float v) {
        index[count] = static_cast<std::uint8_t>(at);
        value[count] = v;
        ++count;
    }
};

}  // namespace bg
