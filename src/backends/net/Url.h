#pragma once
// Splits "http[s]://host:port/path" and "ws[s]://host:port/path" addresses into their parts.

#include <optional>
#include <string>

namespace bg::platform::net {

struct Url {
    std::string scheme;  // "http", "https", "ws" or "wss"
    std::string host;
    std::string port;    // defaults to "80", or "443" for https and wss
    std::string target;  // path and query, at least "/"

    // https and wss: the connection runs over TLS.
    bool IsSecure() const { return scheme == "https" || scheme == "wss"; }
    bool IsWebSocket() const { return scheme == "ws" || scheme == "wss"; }
};

// Returns nothing for an address this client cannot use (other schemes, no host).
std::optional<Url> ParseUrl(const std::string& text);

// The failure text, for the log, when the host cannot be reached at all (a response with
// FetchFailure::Unreachable).
std::string UnreachableText(const Url& url, const std::string& why);

}  // namespace bg::platform::net
