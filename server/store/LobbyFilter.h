// One condition of a lobby query. Equality on index slots compares exact texts (a
// version "1.1" is not "1.10"); ordering on numeric slots compares numbers and never
// matches a value that is not one; ordering on string slots and the name compares bytes.
#pragma once

#include <optional>
#include <string>

#include "server/store/Records.h"

namespace bg::server {

struct LobbyFilter {
    enum class Op { Eq, Ne, Lt, Le, Gt, Ge };
    // availableSlots, maxPlayers, isLocked, name, N1..N5 or S1..S5
    std::string field;
    Op op = Op::Eq;
    std::string value;

    bool Matches(const Lobby& lobby) const;
};

// A filter value read as a number: finite, the whole text; nothing otherwise.
std::optional<double> FilterNumber(const std::string& text);

}  // namespace bg::server
