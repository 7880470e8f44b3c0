// WeightsFile: the strong player's weights as a small, versioned, checked file.
//
// Layout (little-endian):
//    0  4  magic "BGNW"
//    4  4  format version (kVersion)
//    8  4  input count, which must be this build's InputEncoding::kInputCount
//   12  4  hidden units (Network::ValidHiddenCount)
//   16  8  self-play games trained
//   24  8  training seed
//   32  4 per parameter: float32, in Network's parameter order
//  end  4  CRC-32 (IEEE) of every byte before it
// A file that is truncated, damaged, of another version or made for other sizes is
// refused with a WeightsError whose message says which; nothing is half loaded.
#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "rules/strong/Network.h"

namespace bg {

class WeightsError : public std::runtime_error {
public:
    explicit WeightsError(const std::string& message) : std::runtime_error(message) {}
};

class WeightsFile {
public:
    static constexpr std::uint32_t kVersion = 1;
    static constexpr std::size_t kHeaderSize = 32;
    static constexpr std::size_t kChecksumSize = 4;

    // The network in `bytes` (a whole file); throws WeightsError.
    static Network Parse(std::span<const std::uint8_t> bytes);

    static std::vector<std::uint8_t> Serialize(const Network& network);

    // Reads and parses the file at `path`; the error names the path.
    static Network Load(const std::string& path);

    // Writes the file next to `path` first and renames it over `path`, so an existing
    // file is replaced whole or not at all. Throws std::runtime_error.
    static void Save(const Network& network, const std::string& path);

    static std::uint32_t Crc32(std::span<const std::uint8_t> bytes);
};

}  // namespace bg
