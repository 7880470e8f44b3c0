// The lobby endpoints: create, query, join by code or id, heartbeat, get, update (lock),
// delete and remove a player. Checks the caller's rights through the store's atomic
// operations and answers the record in the view the caller may see.
#pragma once

#include <string>

#include "server/core/ServiceContext.h"
#include "server/http/ApiRequest.h"
#include "server/http/ApiResponse.h"

namespace bg::server {

class LobbyService {
public:
    // A host that sends no heartbeat for this long loses the lobby.
    static constexpr std::int64_t kHeartbeatTimeoutMs = 30000;

    explicit LobbyService(ServiceContext& context) : context_(context) {}

    ApiResponse Create(const ApiRequest& request, const std::string& playerId);
    ApiResponse Query(const ApiRequest& request, const std::string& playerId);
    ApiResponse JoinByCode(const ApiRequest& request, const std::string& playerId);
    ApiResponse JoinById(const ApiRequest& request, const std::string& id,
                         const std::string& playerId);
    ApiResponse Heartbeat(const ApiRequest& request, const std::string& id,
                          const std::string& playerId);
    ApiResponse Get(const std::string& id, const std::string& playerId);
    ApiResponse Update(const ApiRequest& request, const std::string& id,
                       const std::string& playerId);
    ApiResponse Delete(const std::string& id, const std::string& playerId);
    ApiResponse RemovePlayer(const std::string& id, const std::string& actorId,
                             const std::string& playerId);

private:
    ServiceContext& context_;
};

}  // namespace bg::server
