#pragma once
// Splits "http://host:port/path" and "ws://host:port/path" addresses into their parts.

#include <optional>
#include <string>

namespace bg::platform::net {

struct Url {
    std::string scheme;  // "http" or "ws"
    std::string host;
    std::string port;    // defaults to "80"
    std::string target;  // path and query, at least "/"
};

// Returns nothing for an address this client cannot use (other schemes, no host).
std::optional<Url> ParseUrl(const std::string& text);

}  // namespace bg::platform::net
