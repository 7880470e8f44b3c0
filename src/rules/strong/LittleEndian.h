// LittleEndian: reading and writing the unsigned little-endian numbers of the strong
// player's data files (the weights file and the bear-off database).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace bg {

// The `size`-byte number at `at` in `bytes`; the caller checks that it is there.
inline std::uint64_t ReadLittle(std::span<const std::uint8_t> bytes, std::size_t at, int size) {
    std::uint64_t value = 0;
    for (int k = size - 1; k >= 0; --k) {
        value = (value << 8) | bytes[at + static_cast<std::size_t>(k)];
    }
    return value;
}

// Appends the low `size` bytes of `value` to `out`, lowest first.
inline void AppendLittle(std::vector<std::uint8_t>& out, std::uint64_t value, int size) {
    for (int k = 0; k < size; ++k) {
        out.push_back(static_cast<std::uint8_t>(value >> (8 * k)));
    }
}

}  // namespace bg
