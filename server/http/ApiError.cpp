/*
 * Turns failures into API answers. The factories pair an HTTP status with a fixed code string and
 * put a prefix before the caller's text, and ToResponse renders the stored values as a response
 * with a JSON body.
 */
#include "server/http/ApiError.h"

#include <nlohmann/json.hpp>

namespace bg::server {

ApiError::ApiError(int status, std::string code, const std::string& message,
                   std::int64_t retryAfterSeconds)
    : std::runtime_error(message),
      status_(status),
      code_(std::move(code)),
      retryAfterSeconds_(retryAfterSeconds) {}

ApiError ApiError::BadRequest(const std::string& what) {
    return {400, "bad_request", "bad request: " + what};
}

ApiError ApiError::Unauthorized() {
    return {401, "unauthorized", "unauthorized: missing, invalid or expired authentication token"};
}

ApiError ApiError::Forbidden(const std::string& what) {
    return {403, "forbidden", "forbidden: " + what};
}

ApiError ApiError::NotFound(const std::string& what) {
    return {404, "not_found", "not found: " + what};
}

ApiError ApiError::RateLimited(std::int64_t retryAfterSeconds) {
    return {429, "rate_limited",
            "too many requests: try again in " + std::to_string(retryAfterSeconds) + " s",
            retryAfterSeconds};
}

ApiError ApiError::Unavailable(const std::string& reason) {
    return {503, "unavailable", "service unavailable: " + reason};
}

// The log reason travels beside the body, not in it, so it stays out of what the client is sent.
ApiResponse ApiError::ToResponse() const {
    nlohmann::json error = {{"code", code_}, {"message", what()}};
    ApiResponse response;
    response.status = status_;
    // A wait of 0, the constructor's default, adds nothing. With 30, the body gets
    // retryAfterSeconds 30 and the header Retry-After says "30".
    if (retryAfterSeconds_ > 0) {
        error["retryAfterSeconds"] = retryAfterSeconds_;
        response.headers.emplace_back("Retry-After", std::to_string(retryAfterSeconds_));
    }
    response.body = nlohmann::json{{"error", error}}.dump();
    response.logReason = logReason_;
    return response;
}

}  // namespace bg::server
