// The store's records as JSON texts in Redis. Raw bytes (ids, keys) are kept as hex.
#pragma once

#include <optional>
#include <string>

#include "server/store/Records.h"

namespace bg::server::redis_codec {

std::string Encode(const TokenRecord& token);
std::optional<TokenRecord> DecodeToken(const std::string& text);
std::string Encode(const Lobby& lobby);
std::optional<Lobby> DecodeLobby(const std::string& text);

// A host allocation also carries its join code and participants.
struct StoredAllocation {
    Allocation allocation;
    std::string joinCode;
    std::vector<std::string> participants;
};
std::string Encode(const StoredAllocation& allocation);
std::optional<StoredAllocation> DecodeAllocation(const std::string& text);

std::string Unhex(const std::string& hex);

}  // namespace bg::server::redis_codec
