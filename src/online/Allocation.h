#pragma once
// A relay allocation as the relay service answers a create or a join.

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace bg {

struct Allocation {
    std::string AllocationId;
    std::string AllocationIdBytes;   // raw bytes
    std::string Key;                 // raw bytes
    std::string ConnectionData;      // raw bytes
    std::string HostConnectionData;  // raw bytes; joined allocations only
    std::string RelayIpv4;
    std::uint16_t RelayPort = 0;
    std::string RelayPath;
    bool RelaySecure = false;  // the relay speaks wss (TLS)

    // Throws engine::ServiceError when a part is missing or not valid base64.
    static Allocation FromJson(const nlohmann::json& json, bool joined);
};

}  // namespace bg
