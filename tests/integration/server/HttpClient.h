// A small blocking HTTP client for tests: one request per connection, JSON answers.
#pragma once

#include <map>
#include <string>

#include <nlohmann/json.hpp>

namespace bg::server::testing {

struct HttpAnswer {
    int status = 0;
    nlohmann::json json;  // null when the body is empty or not JSON
    std::string body;
    std::map<std::string, std::string> headers;
};

class HttpClient {
public:
    explicit HttpClient(int port) : port_(port) {}

    HttpAnswer Send(const std::string& method, const std::string& path,
                    const std::string& body = "", const std::string& token = "") const;
    // Writes raw bytes and reads one answer (for malformed requests).
    HttpAnswer SendRaw(const std::string& bytes) const;

private:
    int port_;
};

}  // namespace bg::server::testing
