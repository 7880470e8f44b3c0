/*
 * Wraps the lobby service's HTTP calls in coroutines, one per operation. Each builds a path and,
 * where needed, a JSON body, awaits client_.Call, and either parses the answer with
 * Lobby::FromJson or drops it. Nothing is caught here, so a failed call or an unusable answer
 * reaches the awaiting caller as an exception. Strings are taken by value because a coroutine
 * keeps its own copy of such parameters, which stays valid while it is suspended.
 */
#include "online/LobbyService.h"

#include <nlohmann/json.hpp>

#include "engine/ServiceError.h"

namespace bg {

namespace {

// Ids come from the service; they are escaped so that no id can change the path.
std::string PathSegment(const std::string& text) {
    static const char* kHex = "0123456789ABCDEF";
    std::string out;
    for (const char ch : text) {
        // A plain char may be negative, which isalnum does not accept and which would give a wrong
        // index into kHex after the shift.
        const auto byte = static_cast<unsigned char>(ch);
        if (std::isalnum(byte) || ch == '-' || ch == '_' || ch == '.' || ch == '~') {
            out += ch;
        } else {
            // Percent-encodes the byte, high half first: '/' is 0x2F, so 2 and 15 pick "2" and
            // "F", and "a/b" becomes "a%2Fb".
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 15];
        }
    }
    return out;
}

std::string LobbyPath(const std::string& lobbyId) {
    return "/v1/lobbies/" + PathSegment(lobbyId);
}

}  // namespace

engine::Task<std::vector<Lobby>> LobbyService::QueryLobbiesAsync(int count,
                                                                 std::vector<QueryFilter> filters) {
    // "filters" starts as an empty array, so a query without filters still sends a list rather
    // than null.
    nlohmann::json body = {{"count", count}, {"filters", nlohmann::json::array()}};
    for (const auto& filter : filters) {
        body["filters"].push_back(
            {{"field", filter.field}, {"op", filter.op}, {"value", filter.value}});
    }
    const nlohmann::json answer = co_await client_.Call("POST", "/v1/lobbies/query", body);
    // An empty "results" array passes and gives an empty vector; only an absent or non-array one
    // is an error.
    if (!answer.is_object() || !answer.contains("results") || !answer["results"].is_array()) {
        throw engine::ServiceError("lobby service answered a query without results");
    }
    std::vector<Lobby> lobbies;
    for (const auto& record : answer["results"]) {
        // One record without an id throws and fails the whole query.
        lobbies.push_back(Lobby::FromJson(record));
    }
    co_return lobbies;
}

engine::Task<Lobby> LobbyService::CreateLobbyAsync(std::string name, int maxPlayers,
                                                   CreateLobbyOptions options) {
    // Made an object up front so that no entries are sent as {} and not as null.
    nlohmann::json data = nlohmann::json::object();
    for (const auto& [key, entry] : options.Data) {
        nlohmann::json value = {
            {"value", entry.value},
            {"visibility",
             entry.visibility == DataObject::VisibilityOptions::Member ? "member" : "public"}};
        // IndexName gives "" for None, so the field is left out instead of being sent empty.
        if (entry.index != DataObject::IndexOptions::None) {
            value["index"] = DataObject::IndexName(entry.index);
        }
        // If a key occurs twice in options.Data, the later entry wins.
        data[key] = value;
    }
    const nlohmann::json body = {{"name", name},
                                 {"maxPlayers", maxPlayers},
                                 {"isPrivate", options.IsPrivate},
                                 {"data", data}};
    co_return Lobby::FromJson(co_await client_.Call("POST", "/v1/lobbies", body));
}

engine::Task<Lobby> LobbyService::JoinLobbyByCodeAsync(std::string lobbyCode) {
    const nlohmann::json body = {{"lobbyCode", lobbyCode}};
    co_return Lobby::FromJson(co_await client_.Call("POST", "/v1/lobbies/join-by-code", body));
}

engine::Task<Lobby> LobbyService::JoinLobbyByIdAsync(std::string lobbyId) {
    // The lobby is named by the path alone, so the body is an empty object.
    co_return Lobby::FromJson(
        co_await client_.Call("POST", LobbyPath(lobbyId) + "/join", nlohmann::json::object()));
}

engine::Task<void> LobbyService::SendHeartbeatPingAsync(std::string lobbyId) {
    co_await client_.Call("POST", LobbyPath(lobbyId) + "/heartbeat", nlohmann::json::object());
}

engine::Task<Lobby> LobbyService::GetLobbyAsync(std::string lobbyId) {
    co_return Lobby::FromJson(co_await client_.Call("GET", LobbyPath(lobbyId)));
}

engine::Task<Lobby> LobbyService::UpdateLobbyAsync(std::string lobbyId, bool isLocked) {
    // The body carries the lock flag alone; no other lobby field is sent.
    const nlohmann::json body = {{"isLocked", isLocked}};
    co_return Lobby::FromJson(co_await client_.Call("PATCH", LobbyPath(lobbyId), body));
}

engine::Task<void> LobbyService::DeleteLobbyAsync(std::string lobbyId) {
    co_await client_.Call("DELETE", LobbyPath(lobbyId));
}

engine::Task<void> LobbyService::RemovePlayerAsync(std::string lobbyId, std::string playerId) {
    // Both ids are escaped separately, so a '/' inside either cannot add a path segment.
    co_await client_.Call("DELETE", LobbyPath(lobbyId) + "/players/" + PathSegment(playerId));
}

}  // namespace bg
