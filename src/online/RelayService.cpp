/*
 * Turns the relay operations into service calls through ServiceClient and its JSON answers into
 * typed values. A host creates an allocation and then asks for its join code by id; another device
 * hands that code to JoinAllocationAsync.
 */
#include "online/RelayService.h"

#include <nlohmann/json.hpp>

#include "engine/ServiceError.h"

namespace bg {

engine::Task<Allocation> RelayService::CreateAllocationAsync(int maxConnections,
                                                             std::optional<std::string> region) {
    // The region key is sent either way, as null when the caller gave none.
    nlohmann::json body = {{"maxConnections", maxConnections}, {"region", nullptr}};
    if (region) {
        body["region"] = *region;
    }
    co_return Allocation::FromJson(co_await client_.Call("POST", "/v1/relay/allocations", body),
                                   false);
}

namespace {

// The allocation id as a path segment: it is the service's own text, checked all the same.
std::string AllocationPath(const std::string& allocationId, const std::string& what) {
    // The id goes into the path unescaped, so a '/' or '?' would change what is asked: "ab-12"
    // passes, "ab/12" throws. The cast is needed because std::isalnum is undefined for negative
    // char values.
    for (const char ch : allocationId) {
        if (!std::isalnum(static_cast<unsigned char>(ch)) && ch != '-') {
            throw engine::ServiceError("relay service answered a bad allocation id");
        }
    }
    return "/v1/relay/allocations/" + allocationId + "/" + what;
}

}  // namespace

// The id is taken by value, so the coroutine holds its own copy across the await.
engine::Task<std::string> RelayService::GetJoinCodeAsync(std::string allocationId) {
    const nlohmann::json answer =
        co_await client_.Call("GET", AllocationPath(allocationId, "join-code"));
    if (!answer.is_object() || !answer.contains("joinCode") || !answer["joinCode"].is_string()) {
        throw engine::ServiceError("relay service answered without a join code");
    }
    co_return answer["joinCode"].get<std::string>();
}

engine::Task<Allocation> RelayService::JoinAllocationAsync(std::string joinCode) {
    const nlohmann::json body = {{"joinCode", joinCode}};
    // Passes true where CreateAllocationAsync passes false, so FromJson can tell the two answers
    // apart.
    co_return Allocation::FromJson(co_await client_.Call("POST", "/v1/relay/join", body), true);
}

engine::Task<RelayTransport::RelayAddress> RelayService::LocateRelayAsync(
    std::string allocationId) {
    const nlohmann::json answer =
        co_await client_.Call("GET", AllocationPath(allocationId, "relay"));
    const nlohmann::json* relay = answer.is_object() ? &answer["relay"] : nullptr;
    if (relay == nullptr || !relay->is_object() || !(*relay)["ipv4"].is_string() ||
        !(*relay)["port"].is_number_integer()) {
        throw engine::ServiceError("relay service answered without a relay");
    }
    const int port = (*relay)["port"].get<int>();
    // Checked before the narrowing to 16 bits, which would turn 65536 into 0 and 65537 into 1.
    if (port <= 0 || port > 65535) {
        throw engine::ServiceError("relay service answered a bad relay port");
    }
    co_return RelayTransport::RelayAddress{(*relay)["ipv4"].get<std::string>(),
                                           static_cast<std::uint16_t>(port)};
}

}  // namespace bg
