// An answer of the API: status, body and the route template it was matched by (for
// metrics and logs, which never see raw ids or codes).
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace bg::server {

struct ApiResponse {
    ApiResponse() = default;
    ApiResponse(int status, std::string body, std::string contentType = "application/json")
        : status(status), body(std::move(body)), contentType(std::move(contentType)) {}

    int status = 200;
    std::string body;
    std::string contentType = "application/json";
    std::vector<std::pair<std::string, std::string>> headers;
    std::string route = "unmatched";
    std::string logReason;  // why it failed, for the log only
};

}  // namespace bg::server
