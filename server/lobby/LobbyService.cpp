/*
 * Carries out the lobby endpoints as a chain: parse the body, apply the rate limit where there is
 * one, call the store once, and turn the result into an answer. Errors leave as exceptions from
 * the parsers, the limiter or Checked, so the code after each step handles success only. The
 * service holds just a reference to the context, which must outlive it.
 */
#include "server/lobby/LobbyService.h"

#include "server/core/Crypto.h"
#include "server/core/StoreErrors.h"
#include "server/http/ApiError.h"
#include "server/lobby/LobbyJson.h"
#include "server/lobby/LobbyRequests.h"

namespace bg::server {

namespace {

const std::string kLobbyNotFound = "lobby not found";
const std::string kHostOnly = "only the lobby host may do this";

// Unwraps a store result or throws the matching API error. ThrowStoreError must not return, since
// Value is read right after it. Callers that ignore the returned value still need the call, or a
// failure would be answered as success.
template <class T>
T Checked(StoreResult<T> result, const std::string& forbidden = kHostOnly) {
    if (!result.Ok()) {
        ThrowStoreError(result.Failure(), kLobbyNotFound, forbidden, "lobby_full");
    }
    return std::move(result.Value());
}

// Uses the Member view, which contains the lobby code and the player list, so call it only for a
// caller who belongs to the lobby.
ApiResponse Record(int status, const Lobby& lobby) {
    return {status, LobbyJson(lobby, LobbyView::Member).dump()};
}

ApiResponse NoContent() {
    return {204, ""};
}

}  // namespace

ApiResponse LobbyService::Create(const ApiRequest& request, const std::string& playerId) {
    Lobby draft = LobbyRequests::ParseCreate(request.body);
    // Runs after parsing, so a malformed body throws before the limiter is reached, and before the
    // store is touched.
    context_.Limit(context_.createByToken, context_.createByAddress, playerId,
                   request.remoteAddress);
    const std::int64_t now = context_.clock.NowMs();
    draft.id = crypto::RandomHex(16);
    draft.hostId = playerId;
    // The host is entered as the first player, and one clock reading serves as join, creation,
    // update and heartbeat time, so the new record agrees with itself.
    draft.players = {{playerId, now}};
    draft.createdMs = draft.updatedMs = draft.heartbeatMs = now;
    // The store gets a function instead of a finished code, so it can draw another one when it
    // needs to.
    auto created = context_.store.CreateLobby(
        std::move(draft), [] { return crypto::RandomCode(LobbyRequests::kCodeLength); },
        context_.limits.maxLobbies);
    return Record(201, Checked(std::move(created)));
}

ApiResponse LobbyService::Query(const ApiRequest& request, const std::string& playerId) {
    const LobbyQuery query = LobbyRequests::ParseQuery(request.body);
    context_.Limit(context_.queryByToken, context_.queryByAddress, playerId, request.remoteAddress);
    // Taken into a local value that the loop below reads; no match gives {"results": []}, not an
    // error.
    const auto found = Checked(context_.store.QueryLobbies(query.filters, query.count));
    nlohmann::json results = nlohmann::json::array();
    for (const Lobby& lobby : found) {
        results.push_back(LobbyJson(lobby, LobbyView::Query));
    }
    return {200, nlohmann::json{{"results", std::move(results)}}.dump()};
}

ApiResponse LobbyService::JoinByCode(const ApiRequest& request, const std::string& playerId) {
    const std::string code = LobbyRequests::ParseJoinCode(request.body);
    // Limited before the lookup, so a wrong code costs the same as a right one.
    context_.Limit(context_.joinByToken, context_.joinByAddress, playerId, request.remoteAddress);
    // Sends the same message as a code the store does not know, so the client cannot tell the two
    // apart.
    if (code.empty()) {
        throw ApiError::NotFound(kLobbyNotFound);
    }
    return Record(200,
                  Checked(context_.store.JoinLobbyByCode(code, playerId, context_.clock.NowMs())));
}

// Unlike JoinByCode, this makes no call to the limiter.
ApiResponse LobbyService::JoinById(const ApiRequest& request, const std::string& id,
                                   const std::string& playerId) {
    LobbyRequests::ParseEmpty(request.body);
    return Record(200, Checked(context_.store.JoinLobbyById(id, playerId, context_.clock.NowMs())));
}

ApiResponse LobbyService::Heartbeat(const ApiRequest& request, const std::string& id,
                                    const std::string& playerId) {
    LobbyRequests::ParseEmpty(request.body);
    // The player is passed along so that the store can judge who may send a heartbeat; a refusal
    // uses the host-only text.
    Checked(context_.store.Heartbeat(id, playerId, context_.clock.NowMs()));
    return NoContent();
}

ApiResponse LobbyService::Get(const std::string& id, const std::string& playerId) {
    const Lobby lobby = Checked(context_.store.GetLobby(id));
    // GetLobby is not told who asks, so membership is checked here, on the same copy of the record
    // that is then answered. Without this test any player with the id would receive the lobby
    // code.
    if (!lobby.HasMember(playerId)) {
        throw ApiError::Forbidden("only lobby members may read this lobby");
    }
    return Record(200, lobby);
}

ApiResponse LobbyService::Update(const ApiRequest& request, const std::string& id,
                                 const std::string& playerId) {
    // Carries the wanted state, not a toggle: true locks and false unlocks.
    const bool locked = LobbyRequests::ParseUpdate(request.body);
    return Record(200,
                  Checked(context_.store.SetLocked(id, playerId, locked, context_.clock.NowMs())));
}

ApiResponse LobbyService::Delete(const std::string& id, const std::string& playerId) {
    Checked(context_.store.DeleteLobby(id, playerId));
    return NoContent();
}

// `actorId` is who asks and `playerId` is who goes; when they are equal, the player is leaving.
// Both are strings, so swapping them still compiles. The usual host-only text is replaced because
// players may remove themselves.
ApiResponse LobbyService::RemovePlayer(const std::string& id, const std::string& actorId,
                                       const std::string& playerId) {
    Checked(context_.store.RemovePlayer(id, actorId, playerId, context_.clock.NowMs()),
            "only the host or the player themself may remove a player");
    return NoContent();
}

}  // namespace bg::server
