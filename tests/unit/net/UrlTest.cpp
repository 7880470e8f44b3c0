// Service and relay addresses as the desktop network backend reads them.
#include <gtest/gtest.h>

#include "backends/net/Url.h"

namespace bg::platform::net {
namespace {

// Checks ParseUrl against tables of addresses: those it accepts are split into host, port, target
// and the two scheme flags, with port 80 or 443 and the target "/" filled in where the text has
// none, and the rest give an empty optional.
TEST(Url, SplitsTheAddressesTheServiceHandsOut) {
    struct Case {
        const char* text;
        const char* host;
        const char* port;
        const char* target;
        bool secure;
        bool webSocket;
    };
    const Case cases[] = {
        {"http://127.0.0.1:7350", "127.0.0.1", "7350", "/", false, false},
        {"https://play.example.com/v1/auth/me?x=1", "play.example.com", "443", "/v1/auth/me?x=1",
         true, false},
        {"ws://10.0.0.1:7350/v1/relay/ws", "10.0.0.1", "7350", "/v1/relay/ws", false, true},
        {"wss://relay.example.com/v1/relay/ws", "relay.example.com", "443", "/v1/relay/ws", true,
         true},
        {"http://example.com", "example.com", "80", "/", false, false},
    };
    for (const Case& c : cases) {
        const auto url = ParseUrl(c.text);
        // Stops here on a refused address, as the lines below dereference the optional.
        ASSERT_TRUE(url.has_value()) << c.text;
        EXPECT_EQ(url->host, c.host) << c.text;
        EXPECT_EQ(url->port, c.port) << c.text;
        EXPECT_EQ(url->target, c.target) << c.text;
        EXPECT_EQ(url->IsSecure(), c.secure) << c.text;
        EXPECT_EQ(url->IsWebSocket(), c.webSocket) << c.text;
    }
}

// In order: a scheme other than the four, no scheme, no host, a colon with no port after it (443
// is not filled in), a scheme in capitals, and empty text.
TEST(Url, RefusesWhatItCannotDial) {
    for (const char* text : {"ftp://example.com/", "example.com:80", "https://:443/", "https://h:/",
                             "HTTPS://example.com/", ""}) {
        EXPECT_FALSE(ParseUrl(text).has_value()) << text;
    }
}

}  // namespace
}  // namespace bg::platform::net
