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

// A relay group is one Redis hash: "seed", "askers" (raw bytes), "revealed" ("0"/"1"),
// "home", "next" (the next client id) and one "seat:<allocation id>" field per seat,
// "<client id> <hex of the secret's hash>".
std::string SeatField(const std::string& allocationId);
std::string EncodeSeat(const RelaySeat& seat);
// From HGETALL's answer (field, value, field, value, ...); nullopt when it is empty.
std::optional<RelayGroup> DecodeGroup(const std::string& hostAllocationId,
                                      const std::vector<std::string>& fieldsAndValues);

std::string Unhex(const std::string& hex);

}  // namespace bg::server::redis_codec
