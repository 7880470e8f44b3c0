// Anonymous sign-in and bearer-token checks. A token is 256 random bits handed to the
// client once; the store keeps only its SHA-256 hash. A token unused for 7 days expires.
#pragma once

#include <cstdint>
#include <string>

#include "server/core/ServiceContext.h"
#include "server/http/ApiRequest.h"
#include "server/http/ApiResponse.h"

namespace bg::server {

class AuthService {
public:
    static constexpr std::int64_t kTokenIdleMs = 7LL * 24 * 3600 * 1000;

    explicit AuthService(ServiceContext& context) : context_(context) {}

    ApiResponse SignIn(const ApiRequest& request);
    ApiResponse Me(const ApiRequest& request);
    // The player id behind the request's bearer token; throws 401 without a valid one.
    std::string Authenticate(const ApiRequest& request);

private:
    // The player id, or empty when the header carries no valid token.
    std::string PlayerOf(const std::string& authorization);

    ServiceContext& context_;
};

}  // namespace bg::server
