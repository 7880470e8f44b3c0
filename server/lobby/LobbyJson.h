// The lobby record as JSON, in the three views the API answers: a member's (everything),
// a non-member's (public data only) and a query result (no code, no players, public data).
#pragma once

#include <nlohmann/json.hpp>

#include "server/store/Records.h"

namespace bg::server {

enum class LobbyView { Member, Query };

nlohmann::json LobbyJson(const Lobby& lobby, LobbyView view);

}  // namespace bg::server
