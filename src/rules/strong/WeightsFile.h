// WeightsFile: the strong player's networks as a small, versioned, checked file.
//
// Version 2 (what Serialize writes for Outcomes networks), little-endian:
//    0  4  magic "BGNW"
//    4  4  format version (2)
//    8  4  number of networks (1 to kMaxNetworks)
//   12     for each network 32 bytes: kind, phase, inputs, hidden units (4 each; the
//          inputs must be the kind's in this build, the hidden units
//          Network::ValidHiddenCount), games trained and training seed (8 each)
//    .     each network's parameters in turn, float32, in Network's order
//  end  4  CRC-32 (IEEE) of every byte before it
// Version 1 (the first strong player's file, one Basic network):
//    0  4  magic "BGNW", 4  4  version 1, 8  4  inputs (201), 12  4  hidden units,
//   16  8  games trained, 24  8  training seed, 32  parameters, end  4  CRC-32.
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
    static constexpr std::uint32_t kBasicVersion = 1;
    static constexpr std::uint32_t kVersion = 2;
    static constexpr std::size_t kBasicHeaderSize = 32;
    static constexpr std::size_t kHeaderSize = 12;
    static constexpr std::size_t kNetworkHeaderSize = 32;
    static constexpr std::size_t kChecksumSize = 4;
    static constexpr int kMaxNetworks = 4;

    // The networks in `bytes` (a whole file); throws WeightsError.
    static std::vector<Network> Parse(std::span<const std::uint8_t> bytes);

    // Version 1 for one Basic network, otherwise version 2 (Outcomes networks only).
    static std::vector<std::uint8_t> Serialize(const std::vector<Network>& networks);

    // Reads and parses the file at `path`; the error names the path.
    static std::vector<Network> Load(const std::string& path);

    // Writes the file next to `path` first and renames it over `path`, so an existing
    // file is replaced whole or not at all. Throws std::runtime_error.
    static void Save(const std::vector<Network>& networks, const std::string& path);

    static std::uint32_t Crc32(std::span<const std::uint8_t> bytes);
};

}  // namespace bg
