// A request as the API handlers see it: already read from the wire, transport-free, so
// the same handlers serve plain HTTP, TLS and the fuzzer.
#pragma once

#include <string>

namespace bg::server {

struct ApiRequest {
    std::string method;  // "GET", "POST", ...
    std::string path;    // the target without its query string
    std::string authorization;
    std::string body;
    std::string remoteAddress;
    std::string query;           // the target's query string, without '?'
    std::string acceptLanguage;  // the Accept-Language header (pages in several languages)
};

}  // namespace bg::server
