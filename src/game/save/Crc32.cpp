/*
 * Computes the checksum a byte at a time, using a table built at compile time.
 */
#include "game/save/Crc32.h"

#include <array>

namespace bg {
namespace {

// Entry n is what eight single-bit steps make of the byte n, so the loop in Crc32 can replace them
// with one lookup.
constexpr std::array<std::uint32_t, 256> MakeTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int bit = 0; bit < 8; ++bit) {
            c = (c & 1u) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        }
        table[n] = c;
    }
    return table;
}

constexpr std::array<std::uint32_t, 256> kTable = MakeTable();

}  // namespace

std::uint32_t Crc32(std::string_view bytes) {
    // Starting from all ones makes leading zero bytes change the result. Empty input gives 0, as
    // the two inversions cancel.
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const char byte : bytes) {
        crc = kTable[(crc ^ static_cast<unsigned char>(byte)) & 0xFFu] ^ (crc >> 8);
    }
    return crc ^ 0xFFFFFFFFu;
}

}  // namespace bg
