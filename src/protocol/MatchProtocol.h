// The version of what the two devices of a match say to each other through the relay: the
// DATA payload (the delivery numbers and acknowledgements of RelayLink, then the named
// match messages). Devices of different versions never meet: a lobby's version entry is
// the app's version text with this one after it (LobbyVersion), and a search asks for its
// own. Bump it whenever a device of the new version could not play with one of the old.
#pragma once

#include <string>

namespace bg::protocol {

inline constexpr int kMatchProtocolVersion = 2;

// "0.2.0" -> "0.2.0+p2".
inline std::string LobbyVersion(const std::string& appVersion) {
    return appVersion + "+p" + std::to_string(kMatchProtocolVersion);
}

}  // namespace bg::protocol
