/*
 * Builds the JSON of a lobby by adding to a common set of fields whatever the view permits. The
 * Member view gets each data entry plus the lobby code and the players; the Query view gets
 * neither of those two and only entries that are not members-only.
 */
#include "server/lobby/LobbyJson.h"

#include "server/core/TimeText.h"

namespace bg::server {

nlohmann::json LobbyJson(const Lobby& lobby, LobbyView view) {
    const bool member = view == LobbyView::Member;
    nlohmann::json json = {{"id", lobby.id},
                           {"name", lobby.name},
                           {"hostId", lobby.hostId},
                           {"maxPlayers", lobby.maxPlayers},
                           {"availableSlots", lobby.AvailableSlots()},
                           {"isPrivate", lobby.isPrivate},
                           {"isLocked", lobby.isLocked},
                           {"created", TimeText(lobby.createdMs)},
                           {"lastUpdated", TimeText(lobby.updatedMs)}};
    // Starts as an empty object, so a lobby without visible entries answers "data": {} rather than
    // null.
    nlohmann::json data = nlohmann::json::object();
    for (const auto& [key, entry] : lobby.data) {
        // The entry is left out whole, key included, so a Query reader cannot tell that it exists.
        if (entry.visibility == Visibility::Member && !member) {
            continue;
        }
        nlohmann::json item = {
            {"value", entry.value},
            {"visibility", entry.visibility == Visibility::Member ? "member" : "public"}};
        // An entry without an index slot has no "index" field at all, rather than an empty one.
        if (!entry.index.empty()) {
            item["index"] = entry.index;
        }
        data[key] = std::move(item);
    }
    json["data"] = std::move(data);
    if (member) {
        json["lobbyCode"] = lobby.code;
        nlohmann::json players = nlohmann::json::array();
        for (const LobbyPlayer& player : lobby.players) {
            players.push_back({{"id", player.id}, {"joined", TimeText(player.joinedMs)}});
        }
        json["players"] = std::move(players);
    }
    return json;
}

}  // namespace bg::server
