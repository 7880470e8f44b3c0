/*
 * Declares the typed front of the lobby HTTP API, together with the filter and option records its
 * calls take; lobby results come back as Lobby records through awaitable tasks.
 */
#pragma once
// The lobby service's calls, each one HTTP call of the service API.

#include <string>
#include <utility>
#include <vector>

#include "engine/Task.h"
#include "online/Lobby.h"
#include "online/ServiceClient.h"

namespace bg {

struct QueryFilter {
    std::string field;  // "availableSlots", "isLocked", "N1", ...
    std::string op;     // "eq", "ne", ...
    // Text even for numbers and flags: one free slot is asked for as "1", an unlocked lobby as
    // "0".
    std::string value;
};

struct CreateLobbyOptions {
    bool IsPrivate = false;
    std::vector<std::pair<std::string, DataObject>> Data;
};

class LobbyService {
public:
    explicit LobbyService(ServiceClient& client) : client_(client) {}

    engine::Task<std::vector<Lobby>> QueryLobbiesAsync(int count, std::vector<QueryFilter> filters);
    engine::Task<Lobby> CreateLobbyAsync(std::string name, int maxPlayers,
                                         CreateLobbyOptions options);
    engine::Task<Lobby> JoinLobbyByCodeAsync(std::string lobbyCode);
    engine::Task<Lobby> JoinLobbyByIdAsync(std::string lobbyId);
    engine::Task<void> SendHeartbeatPingAsync(std::string lobbyId);
    engine::Task<Lobby> GetLobbyAsync(std::string lobbyId);
    engine::Task<Lobby> UpdateLobbyAsync(std::string lobbyId, bool isLocked);
    engine::Task<void> DeleteLobbyAsync(std::string lobbyId);
    engine::Task<void> RemovePlayerAsync(std::string lobbyId, std::string playerId);

private:
    // Held by reference and not owned: the client must outlive this object and its requests that
    // are still waiting.
    ServiceClient& client_;
};

}  // namespace bg
