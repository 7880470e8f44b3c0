// Randomness, hashes and encodings for secrets: tokens, keys, codes and MACs. All
// randomness comes from OpenSSL's CSPRNG.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace bg::server::crypto {

// The alphabet of lobby and relay join codes: no 0/O, no 1/I/L.
inline constexpr std::string_view kCodeAlphabet = "ABCDEFGHJKMNPQRSTUVWXYZ23456789";

std::string RandomBytes(std::size_t count);
std::string RandomHex(std::size_t byteCount);
// A code of `length` characters drawn uniformly from kCodeAlphabet.
std::string RandomCode(std::size_t length);
// Upper-cases a typed code; nullopt when it has the wrong length or a character outside
// the alphabet.
std::optional<std::string> NormalizeCode(std::string_view typed, std::size_t length);

std::string Sha256(std::string_view data);
// SHA-1, for the WebSocket handshake's accept value only (never for secrets).
std::string Sha1(std::string_view data);
std::string HmacSha256(std::string_view key, std::string_view data);
bool ConstantTimeEqual(std::string_view a, std::string_view b);

std::string Base64(std::string_view bytes);
std::string Base64Url(std::string_view bytes);
std::string Hex(std::string_view bytes);
// Formats 16 bytes as a lower-case 8-4-4-4-12 text.
std::string UuidText(std::string_view bytes16);
// The 16 bytes of an 8-4-4-4-12 text (either case); nullopt when it is not one.
std::optional<std::string> UuidBytes(std::string_view text);

}  // namespace bg::server::crypto
