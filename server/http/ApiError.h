// A failure answer of the API, thrown by handlers and turned into the JSON error body
// {"error": {"code", "message"}}. Only Unauthorized's message contains the words
// "unauthorized" and "authentication" (clients that read the words can rely on it).
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

#include "server/http/ApiResponse.h"

namespace bg::server {

class ApiError : public std::runtime_error {
public:
    ApiError(int status, std::string code, const std::string& message,
             std::int64_t retryAfterSeconds = 0);

    static ApiError BadRequest(const std::string& what);
    static ApiError Unauthorized();
    static ApiError Forbidden(const std::string& what);
    static ApiError NotFound(const std::string& what);
    static ApiError RateLimited(std::int64_t retryAfterSeconds);
    static ApiError Unavailable(const std::string& reason);

    // A cause for the server's log line of this answer; clients never see it.
    ApiError& WithLogReason(std::string reason) {
        logReason_ = std::move(reason);
        return *this;
    }

    int Status() const { return status_; }
    const std::string& Code() const { return code_; }
    ApiResponse ToResponse() const;

private:
    int status_;
    std::string code_;
    std::int64_t retryAfterSeconds_;
    std::string logReason_;
};

}  // namespace bg::server
