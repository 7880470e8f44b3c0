/*
 * Turns the relay service's JSON answer into an Allocation, checking each field before it is
 * stored. Three helpers build on one another: Member finds a field, Text requires a string and
 * Bytes also decodes base64. A failed check throws engine::ServiceError naming the field, so the
 * caller receives a complete allocation or none.
 */
#include "online/Allocation.h"

#include <nlohmann/json.hpp>

#include "engine/ServiceError.h"
#include "online/Base64.h"

namespace bg {

namespace {

const nlohmann::json& Member(const nlohmann::json& json, const char* name) {
    // Has to come before the lookup: indexing a const json object with an absent key is undefined
    // in nlohmann::json rather than an exception.
    if (!json.is_object() || !json.contains(name)) {
        throw engine::ServiceError(std::string("relay service answered without ") + name);
    }
    return json[name];
}

std::string Text(const nlohmann::json& json, const char* name) {
    const auto& value = Member(json, name);
    if (!value.is_string()) {
        throw engine::ServiceError(std::string("relay service answered a bad ") + name);
    }
    return value.get<std::string>();
}

std::string Bytes(const nlohmann::json& json, const char* name) {
    auto bytes = Base64::Decode(Text(json, name));
    if (!bytes) {
        throw engine::ServiceError(std::string("relay service answered a bad ") + name);
    }
    return *bytes;
}

}  // namespace

Allocation Allocation::FromJson(const nlohmann::json& json, bool joined) {
    Allocation allocation;
    allocation.AllocationId = Text(json, "allocationId");
    allocation.AllocationIdBytes = Bytes(json, "allocationIdBytes");
    allocation.Key = Bytes(json, "key");
    allocation.ConnectionData = Bytes(json, "connectionData");
    // Only a join answer must carry the host's data; for a create the field is not looked at and
    // stays empty.
    if (joined) {
        allocation.HostConnectionData = Bytes(json, "hostConnectionData");
    }
    const auto& relay = Member(json, "relay");
    allocation.RelayIpv4 = Text(relay, "ipv4");
    const auto& port = Member(relay, "port");
    // The type is tested first, so get<int>() runs only on an integer. Ports 1 to 65535 pass and 0
    // or 65536 is refused, which lets the cast to 16 bits below keep the value.
    if (!port.is_number_integer() || port.get<int>() <= 0 || port.get<int>() > 65535) {
        throw engine::ServiceError("relay service answered a bad port");
    }
    allocation.RelayPort = static_cast<std::uint16_t>(port.get<int>());
    allocation.RelayPath = Text(relay, "path");
    const auto& secure = Member(relay, "secure");
    if (!secure.is_boolean()) {
        throw engine::ServiceError("relay service answered a bad secure flag");
    }
    allocation.RelaySecure = secure.get<bool>();
    return allocation;
}

}  // namespace bg
