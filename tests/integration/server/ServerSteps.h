// Steps the server tests share: sign in, create a lobby or allocation, move the clock.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "HttpClient.h"

namespace bg::server::testing {

struct Player {
    std::string id;
    std::string token;
};

// The server executable, from the BG_SERVER_BINARY environment variable.
std::string ServerBinary();

Player SignIn(const HttpClient& http);
nlohmann::json CreateLobby(const HttpClient& http, const Player& host, const nlohmann::json& body);
// A two-player lobby "Match" with the two entries the game uses: "j" and "v".
nlohmann::json CreateMatchLobby(const HttpClient& http, const Player& host,
                                const std::string& version, bool isPrivate);
nlohmann::json CreateAllocation(const HttpClient& http, const Player& host, int maxConnections);
void AdvanceClock(const HttpClient& http, double seconds);

}  // namespace bg::server::testing
