// A small blocking HTTP client for tests: one request per connection, JSON answers. Every
// request has a deadline (it throws when the server does not answer in time); the client
// may connect from another loopback address (127.0.0.2...) to stand for another client.
#pragma once

#include <map>
#include <string>
#include <utility>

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
    explicit HttpClient(int port, std::string localAddress = "", int timeoutSeconds = 60)
        : port_(port), localAddress_(std::move(localAddress)), timeoutSeconds_(timeoutSeconds) {}

    HttpAnswer Send(const std::string& method, const std::string& path,
                    const std::string& body = "", const std::string& token = "") const;
    // Writes raw bytes and reads one answer (for malformed requests).
    HttpAnswer SendRaw(const std::string& bytes) const;
    // Writes `head`, expects "100 Continue", then writes `body` and reads the answer.
    HttpAnswer SendAfterContinue(const std::string& head, const std::string& body) const;

private:
    int port_;
    std::string localAddress_;
    int timeoutSeconds_;
};

}  // namespace bg::server::testing
