/*
 * Wraps three relay service calls as coroutines, turning the JSON answers into an allocation or a
 * join code. Parameters are taken by value, so they outlive the suspension at each call.
 */
#include "online/RelayService.h"

#include <nlohmann/json.hpp>

#include "engine/ServiceError.h"

namespace bg {

engine::Task<Allocation> RelayService::CreateAllocationAsync(int maxConnections,
                                                             std::optional<std::string> region) {
    // Without a region the field is still sent, as null.
    nlohmann::json body = {{"maxConnections", maxConnections}, {"region", nullptr}};
    if (region) {
        body["region"] = *region;
    }
    co_return Allocation::FromJson(co_await client_.Call("POST", "/v1/relay/allocations", body),
                                   false);
}

engine::Task<std::string> RelayService::GetJoinCodeAsync(std::string allocationId) {
    // The id becomes part of the request path, so anything but letters, digits and hyphens is
    // refused before the call.
    std::string escaped;
    for (const char ch : allocationId) {
        if (std::isalnum(static_cast<unsigned char>(ch)) || ch == '-') {
            escaped += ch;
        } else {
            throw engine::ServiceError("relay service answered a bad allocation id");
        }
    }
    const nlohmann::json answer =
        co_await client_.Call("GET", "/v1/relay/allocations/" + escaped + "/join-code");
    // Checked by hand so that a wrong shape surfaces as a ServiceError, not as a JSON library
    // exception.
    if (!answer.is_object() || !answer.contains("joinCode") || !answer["joinCode"].is_string()) {
        throw engine::ServiceError("relay service answered without a join code");
    }
    co_return answer["joinCode"].get<std::string>();
}

engine::Task<Allocation> RelayService::JoinAllocationAsync(std::string joinCode) {
    const nlohmann::json body = {{"joinCode", joinCode}};
    co_return Allocation::FromJson(co_await client_.Call("POST", "/v1/relay/join", body), true);
}

}  // namespace bg
