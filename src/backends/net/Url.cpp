/*
 * Cuts an address at "://", the next slash and the last colon before it, and fills in the default
 * port and path.
 */
#include "backends/net/Url.h"

namespace bg::platform::net {

std::optional<Url> ParseUrl(const std::string& text) {
    const auto schemeEnd = text.find("://");
    if (schemeEnd == std::string::npos) {
        return std::nullopt;
    }
    Url url;
    url.scheme = text.substr(0, schemeEnd);
    if (url.scheme != "http" && url.scheme != "https" && url.scheme != "ws" &&
        url.scheme != "wss") {
        return std::nullopt;
    }
    const auto authorityStart = schemeEnd + 3;
    const auto pathStart = text.find('/', authorityStart);
    const std::string authority = text.substr(authorityStart, pathStart - authorityStart);
    url.target = pathStart == std::string::npos ? "/" : text.substr(pathStart);
    const auto colon = authority.rfind(':');
    if (colon == std::string::npos) {
        url.host = authority;
        url.port = url.IsSecure() ? "443" : "80";
    } else {
        url.host = authority.substr(0, colon);
        url.port = authority.substr(colon + 1);
    }
    if (url.host.empty() || url.port.empty()) {
        return std::nullopt;
    }
    return url;
}

std::string UnreachableText(const Url& url, const std::string& why) {
    return "Cannot reach destination host " + url.host + ":" + url.port + " (" + why + ")";
}

}  // namespace bg::platform::net
