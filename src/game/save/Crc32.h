// Crc32: the CRC-32 of zlib, PNG and Ethernet (reflected polynomial 0xEDB88320), used to
// tell a saved document damaged on the disk from the one that was written.
#pragma once

#include <cstdint>
#include <string_view>

namespace bg {

std::uint32_t Crc32(std::string_view bytes);

}  // namespace bg
