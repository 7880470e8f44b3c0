#pragma once
// JSON calls to the online service (sign-in, lobbies, relay allocations) over the
// platform's HTTP client. A call continues on the main thread when the service answers.
// Failures throw engine::ServiceError: Unreachable when no answer came because the service
// could not be reached, Unauthorized for an answer 401 (the sign-in refused), Other for any
// other failure; its text is the service's own error message or the transport's.
//
// Holds the sign-in token; an answer 401 drops it (the device is then no longer signed in),
// unless a new token has arrived since the refused call was sent.

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/Task.h"
#include "platform/Network.h"

namespace bg {

class ServiceClient {
public:
    ServiceClient(platform::Network& network, std::string baseUrl);

    // `body` empty: no request body. Returns the answer's JSON (null for 204).
    engine::Task<nlohmann::json> Call(std::string method, std::string path,
                                      std::optional<nlohmann::json> body = std::nullopt);

    const std::string& Token() const { return token_; }
    void SetToken(std::string token) { token_ = std::move(token); }

private:
    platform::Network& network_;
    std::string baseUrl_;
    std::string token_;
};

}  // namespace bg
