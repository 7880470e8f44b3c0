// Reading and checking the bodies of the lobby requests. Pure functions over text, so
// they are unit-tested and fuzzed without a server; each throws a 400 ApiError.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "server/store/LobbyFilter.h"
#include "server/store/Records.h"

namespace bg::server {

struct LobbyQuery {
    std::size_t count = 10;
    std::vector<LobbyFilter> filters;
};

class LobbyRequests {
public:
    static constexpr std::size_t kMaxNameBytes = 64;
    static constexpr std::size_t kMaxValueBytes = 256;
    static constexpr std::size_t kMaxKeyBytes = 32;
    static constexpr std::size_t kMaxEntries = 16;
    static constexpr std::size_t kMaxFilters = 16;
    static constexpr int kMinPlayers = 2;
    static constexpr int kMaxPlayers = 8;
    static constexpr std::size_t kCodeLength = 6;

    // Name, maximum players, flags and data of a new lobby (ids, host and times unset).
    static Lobby ParseCreate(const std::string& body);
    static LobbyQuery ParseQuery(const std::string& body);
    // The upper-cased lobby code of a join-by-code body; empty for a code that cannot
    // exist (wrong length or characters), which then answers 404 like an unknown one.
    static std::string ParseJoinCode(const std::string& body);
    static bool ParseUpdate(const std::string& body);
    static void ParseEmpty(const std::string& body);
};

}  // namespace bg::server
