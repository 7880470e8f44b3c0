/*
 * Wraps the HTTP calls that server tests need before their real subject starts. Each step sends
 * one request and passes the answer through Expect, which turns an unexpected status into an
 * exception, so callers get parsed JSON and need no checks of their own. SignIn comes first: the
 * Player it returns carries the token that the lobby and allocation steps send.
 */
#include "ServerSteps.h"

#include <cstdlib>
#include <stdexcept>

namespace bg::server::testing {

namespace {

nlohmann::json Expect(const HttpAnswer& answer, int status, const std::string& what) {
    if (answer.status != status) {
        // The body goes into the message because it is the server's own account of the refusal.
        throw std::runtime_error(what + " answered " + std::to_string(answer.status) + ": " +
                                 answer.body);
    }
    return answer.json;
}

}  // namespace

std::string ServerBinary() {
    const char* binary = std::getenv("BG_SERVER_BINARY");
    if (binary == nullptr) {
        throw std::runtime_error("BG_SERVER_BINARY is not set");
    }
    return binary;
}

Player SignIn(const HttpClient& http) {
    const auto json = Expect(http.Send("POST", "/v1/auth/anonymous"), 201, "sign-in");
    // at() throws when a key is absent, so a Player is never built from an incomplete answer.
    return {json.at("playerId"), json.at("token")};
}

nlohmann::json CreateLobby(const HttpClient& http, const Player& host, const nlohmann::json& body) {
    return Expect(http.Send("POST", "/v1/lobbies", body.dump(), host.token), 201, "create");
}

nlohmann::json CreateMatchLobby(const HttpClient& http, const Player& host,
                                const std::string& version, bool isPrivate) {
    // Only "v" has an index, "N1", next to its public visibility; "j" is limited to members.
    return CreateLobby(
        http, host,
        {{"name", "Match"},
         {"maxPlayers", 2},
         {"isPrivate", isPrivate},
         {"data",
          {{"j", {{"value", "RELAYJ23"}, {"visibility", "member"}}},
           {"v", {{"value", version}, {"visibility", "public"}, {"index", "N1"}}}}}});
}

nlohmann::json CreateAllocation(const HttpClient& http, const Player& host, int maxConnections) {
    return Expect(http.Send("POST", "/v1/relay/allocations",
                            nlohmann::json{{"maxConnections", maxConnections}}.dump(), host.token),
                  201, "allocation");
}

void AdvanceClock(const HttpClient& http, double seconds) {
    // Sent without a token, unlike the lobby and allocation steps.
    Expect(http.Send("POST", "/v1/test/advance-clock", nlohmann::json{{"seconds", seconds}}.dump()),
           200, "advance-clock");
}

}  // namespace bg::server::testing
