// The relay's dice: the DEAL frame's payload, and how the two dice of deal n follow from the
// match's secret seed, so that the relay (which deals) and the game (which checks every deal
// of its match once the seed is revealed) compute them the same way. Each side brings its own
// HMAC-SHA256; nothing here is secret or random.
//
// Deal n (numbered from 1 in each match): the bytes of the blocks
// HMAC-SHA256(seed, DealBlockMessage(n, k)) for k = 0, 1, 2, ..., read in order; a byte below
// 252 gives a die of (byte mod 6) + 1, a byte of 252 or more is skipped, so that every face
// is equally likely; the first two dice read are die 0 and die 1. The commitment sent at the
// start of a match is SHA-256(seed).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace bg::protocol {

struct Deal {
    std::uint32_t number = 0;  // 1 for the match's first deal, then one more each deal
    std::array<int, 2> dice{0, 0};
    bool operator==(const Deal&) const = default;
};

inline constexpr std::size_t kSeedBytes = 32;
inline constexpr std::size_t kCommitmentBytes = 32;
// The DEAL payload: the number (unsigned 32-bit, big-endian), then one byte per die.
inline constexpr std::size_t kDealPayloadBytes = 6;

std::string DealPayload(const Deal& deal);
// nullopt unless it is 6 bytes with both dice 1 to 6.
std::optional<Deal> ParseDealPayload(std::string_view payload);

// "bg-deal" ‖ number ‖ block, both unsigned 32-bit big-endian: what block `block` of deal
// `number` is the HMAC of.
std::string DealBlockMessage(std::uint32_t number, std::uint32_t block);

// HMAC-SHA256 of a message under the match's seed: 32 bytes.
using SeedHmac = std::function<std::string(std::string_view message)>;
// The dice of deal `number`.
std::array<int, 2> DealDice(std::uint32_t number, const SeedHmac& hmacUnderSeed);

}  // namespace bg::protocol
