/*
 * Runs a device's single lobby from search to leave, tying it to a relay allocation. Creating and
 * joining await the services, store the lobby in the device's State, hand the relay data to the
 * transport and then start the background loops, which go on while State holds a lobby and their
 * source is not cancelled. Since a leave or reset can happen during any await, State's leaveCount
 * is noted at the start and compared afterwards, and a mismatch ends the operation with an error.
 * TakeBack enters the same state with a lobby that is already known.
 */
#include "online/MatchMakingService.h"

#include "engine/Log.h"
#include "engine/ServiceError.h"
#include "engine/Wait.h"
#include "online/OnlineServices.h"

namespace bg {

namespace {

constexpr int kMaxPlayers = 2;
constexpr int kMaxRelayConnections = 2;
const char* const kLobbyName = "Match";
// Creating writes the relay join code under this key and joining looks it up there, so both
// devices must use the same key.
const char* const kRelayJoinCodeKey = "j";
const char* const kVersionKey = "v";
const char* const kProtocolKey = "p";
const char* const kLengthKey = "l";
const char* const kLeftMeanwhile = "the lobby was left before it was ready";

MatchmakingService::State& StateOf(OnlineServices& device) {
    return device.matchmaking;
}

// Deletes a lobby this device made after it had already left; failures only logged.
engine::Task<void> Discard(OnlineServices& device, const Lobby& lobby, bool hosted) {
    // Catching here lets the caller go on to throw kLeftMeanwhile, so that is the error reported
    // even when the cleanup fails.
    try {
        if (hosted) {
            co_await device.lobbies.DeleteLobbyAsync(lobby.Id);
        } else {
            co_await device.lobbies.RemovePlayerAsync(lobby.Id, device.signIn.PlayerId());
        }
    } catch (const std::exception& failure) {
        engine::Log::Error(failure.what());
    }
}

}  // namespace

engine::Task<std::vector<Lobby>> MatchmakingService::GetLobbies(OnlineServices& device,
                                                                std::string version,
                                                                int matchLength) {
    // N1, N2 and N3 must carry the same values in the same slots as CreateLobbyWithAllocation
    // gives them. For a match of 5 points the last two filters ask for "2" and "5".
    std::vector<QueryFilter> filters = {
        {"availableSlots", "eq", "1"},
        {"isLocked", "eq", "0"},
        {"N1", "eq", std::move(version)},
        {"N2", "eq", std::to_string(kMatchProtocolVersion)},
        {"N3", "eq", std::to_string(matchLength)},
    };
    co_return co_await device.lobbies.QueryLobbiesAsync(1, std::move(filters));
}

engine::Task<std::string> MatchmakingService::CreateLobbyWithAllocation(OnlineServices& device,
                                                                        std::string version,
                                                                        bool isLan,
                                                                        int matchLength) {
    State& state = StateOf(device);
    // Noted before the first co_await, so a leave at any later suspension shows. If it is 3 here
    // and LeaveLobby runs during a call, it is 4 at the check below.
    const unsigned leaveCount = state.leaveCount;

    // The allocation comes before the lobby because the lobby's data must already hold the relay
    // join code when it is created.
    const Allocation allocation =
        co_await device.relay.CreateAllocationAsync(kMaxRelayConnections, std::nullopt);
    const std::string relayJoinCode =
        co_await device.relay.GetJoinCodeAsync(allocation.AllocationId);

    CreateLobbyOptions options;
    options.IsPrivate = isLan;
    // Member visibility and no index: the code is read from the lobby record after joining, not
    // searched for.
    options.Data.push_back(
        {kRelayJoinCodeKey,
         {DataObject::VisibilityOptions::Member, relayJoinCode, DataObject::IndexOptions::None}});
    options.Data.push_back(
        {kVersionKey,
         {DataObject::VisibilityOptions::Public, version, DataObject::IndexOptions::N1}});
    options.Data.push_back({kProtocolKey,
                            {DataObject::VisibilityOptions::Public,
                             std::to_string(kMatchProtocolVersion), DataObject::IndexOptions::N2}});
    options.Data.push_back({kLengthKey,
                            {DataObject::VisibilityOptions::Public, std::to_string(matchLength),
                             DataObject::IndexOptions::N3}});
    Lobby lobby = co_await device.lobbies.CreateLobbyAsync(kLobbyName, kMaxPlayers, options);
    // State does not know the new lobby yet, so a LeaveLobby that ran meanwhile could not delete
    // it; it is deleted here. No co_await stands between this check and the store below.
    if (state.leaveCount != leaveCount) {
        co_await Discard(device, lobby, true);
        throw engine::ServiceError(kLeftMeanwhile);
    }
    state._currentLobby = lobby;

    if (RelayTransport* transport = Transport(device)) {
        transport->SetHostRelayData(allocation.RelayIpv4, allocation.RelayPort,
                                    allocation.RelayPath, allocation.AllocationIdBytes,
                                    allocation.Key, allocation.ConnectionData,
                                    allocation.RelaySecure);
        transport->SetAllocationId(allocation.AllocationId);
    }
    // Started only after _currentLobby is set, because both loops end as soon as they find no
    // lobby.
    device.StartLoop(Heartbeat(device));
    device.StartLoop(PeriodicallyRefreshLobby(device));
    co_return lobby.LobbyCode;
}

engine::Task<void> MatchmakingService::JoinLobbyWithAllocation(OnlineServices& device, bool isLan,
                                                               std::string lobbyId,
                                                               std::string lobbyCode) {
    State& state = StateOf(device);
    // Compared twice below, once after each service call that a leave could overlap.
    const unsigned leaveCount = state.leaveCount;

    // Two statements: GCC 12 mishandles co_await inside a conditional expression.
    Lobby lobby;
    if (isLan) {
        lobby = co_await device.lobbies.JoinLobbyByCodeAsync(lobbyCode);
    } else {
        lobby = co_await device.lobbies.JoinLobbyByIdAsync(lobbyId);
    }
    if (state.leaveCount != leaveCount) {
        // This device is a guest, so it removes only itself and leaves the host's lobby standing.
        co_await Discard(device, lobby, false);
        throw engine::ServiceError(kLeftMeanwhile);
    }
    // Stored before the relay is asked, so a LeaveLobby during that call finds the lobby and
    // removes this player itself. That is why the second check below needs no Discard.
    state._currentLobby = lobby;

    const auto relayJoinCode = lobby.Data.find(kRelayJoinCodeKey);
    if (relayJoinCode == lobby.Data.end()) {
        throw engine::ServiceError("the lobby holds no relay join code");
    }
    const Allocation allocation =
        co_await device.relay.JoinAllocationAsync(relayJoinCode->second.value);
    if (state.leaveCount != leaveCount) {
        // The joined allocation is released by the relay once nobody binds it.
        throw engine::ServiceError(kLeftMeanwhile);
    }
    if (RelayTransport* transport = Transport(device)) {
        // Unlike the host, a client also passes the host's connection data, which names the peer
        // to reach.
        transport->SetClientRelayData(allocation.RelayIpv4, allocation.RelayPort,
                                      allocation.RelayPath, allocation.AllocationIdBytes,
                                      allocation.Key, allocation.ConnectionData,
                                      allocation.HostConnectionData, allocation.RelaySecure);
        transport->SetAllocationId(allocation.AllocationId);
    }
    // No heartbeat here: keeping the lobby alive is the host's part.
    device.StartLoop(PeriodicallyRefreshLobby(device));
}

engine::Task<void> MatchmakingService::Heartbeat(OnlineServices& device) {
    State& state = StateOf(device);
    // A fresh source for each run, since LeaveLobby may have cancelled the previous one.
    state._heartbeatSource = std::make_shared<CancellationTokenSource>();
    try {
        while (!state._heartbeatSource->IsCancellationRequested() && state._currentLobby) {
            // The first ping goes out at once, the next after 15 seconds. The id is passed by
            // value, so the call keeps its own copy even if _currentLobby is reset while it waits.
            co_await device.lobbies.SendHeartbeatPingAsync(state._currentLobby->Id);
            co_await engine::Wait(static_cast<float>(HeartbeatInterval));
        }
    } catch (const std::exception&) {
        // A failing ping ends the loop; the player is not told.
    }
}

engine::Task<void> MatchmakingService::PeriodicallyRefreshLobby(OnlineServices& device) {
    State& state = StateOf(device);
    state._updateLobbySource = std::make_shared<CancellationTokenSource>();
    try {
        // Waits before the first read, because a create or join has just stored the service's
        // latest answer.
        co_await engine::Wait(static_cast<float>(LobbyRefreshRate));
        while (!state._updateLobbySource->IsCancellationRequested() && state._currentLobby) {
            Lobby lobby = co_await device.lobbies.GetLobbyAsync(state._currentLobby->Id);
            // Stored before the signal is raised, so a listener that asks for CurrentLobby or
            // GetAvailableSlots sees the new record. Listeners get the local copy, which stays
            // valid even if one of them causes _currentLobby to be reset.
            state._currentLobby = lobby;
            if (!state.CurrentLobbyRefreshed.Empty()) {
                state.CurrentLobbyRefreshed.Raise(lobby);
            }
            co_await engine::Wait(static_cast<float>(LobbyRefreshRate));
        }
    } catch (const std::exception&) {
        // A failing refresh (the lobby deleted, for example) ends the loop silently.
    }
}

engine::Task<void> MatchmakingService::LockLobby(OnlineServices& device) {
    State& state = StateOf(device);
    try {
        if (!state._currentLobby) {
            // Thrown inside the try so that having no lobby is logged like a failed request and
            // does not reach the caller.
            throw engine::ServiceError("there is no current lobby");
        }
        // The answer is dropped; IsLocked in State changes when the refresh loop next reads the
        // lobby.
        co_await device.lobbies.UpdateLobbyAsync(state._currentLobby->Id, true);
    } catch (const std::exception& failure) {
        engine::Log::Error(std::string("Failed closing lobby: ") + failure.what());
    }
}

engine::Task<void> MatchmakingService::LeaveLobby(OnlineServices& device) {
    State& state = StateOf(device);
    // Counted before the early return below, because a create or join may still be under way while
    // there is no current lobby yet.
    ++state.leaveCount;
    if (state._heartbeatSource) {
        state._heartbeatSource->Cancel();
    }
    if (state._updateLobbySource) {
        state._updateLobbySource->Cancel();
    }
    if (!state._currentLobby) {
        co_return;
    }
    // A copy, since _currentLobby can be replaced or reset during the awaits below while the id is
    // still needed for the comparison at the end.
    const Lobby lobby = *state._currentLobby;
    const auto& playerId = device.authenticationPlayerId;
    try {
        // A leaving host deletes the lobby for everyone; a guest only gives up its place. Without
        // a player id the device is not taken for the host.
        if (playerId && lobby.HostId == *playerId) {
            co_await device.lobbies.DeleteLobbyAsync(lobby.Id);
        } else {
            co_await device.lobbies.RemovePlayerAsync(lobby.Id, playerId.value_or(""));
        }
    } catch (const std::exception& failure) {
        engine::Log::Error(failure.what());
    }
    // A lobby created or joined while this leave was on its way is not this one: keep it.
    if (state._currentLobby && state._currentLobby->Id == lobby.Id) {
        // Also reached after a failed request, so the device forgets the lobby even if the service
        // could not be told.
        state._currentLobby.reset();
    }
}

// Works on this device alone and sends no request to the lobby service. Raising leaveCount makes a
// create or join still waiting end with an error instead of storing its lobby.
void MatchmakingService::ResetStatics(OnlineServices& device) {
    State& state = StateOf(device);
    ++state.leaveCount;
    if (RelayTransport* transport = Transport(device)) {
        transport->Shutdown();
        // Cleared after the shutdown; the next call of Transport sets it again.
        state._transport = nullptr;
    }
    state._currentLobby.reset();
}

void MatchmakingService::TakeBack(OnlineServices& device, Lobby lobby) {
    State& state = StateOf(device);
    // Worked out before the lobby is moved from, as HostId could be empty afterwards. An absent
    // player id compares unequal, so the device then counts as a guest.
    const bool host = device.authenticationPlayerId == lobby.HostId;
    state._currentLobby = std::move(lobby);
    // Called only to set State's transport pointer; no relay data is handed over here.
    Transport(device);
    if (host) {
        device.StartLoop(Heartbeat(device));
    }
    device.StartLoop(PeriodicallyRefreshLobby(device));
}

int MatchmakingService::GetAvailableSlots(OnlineServices& device) {
    const auto& lobby = StateOf(device)._currentLobby;
    // -1 means no lobby, which keeps it apart from 0, a lobby without free places.
    return lobby ? lobby->AvailableSlots : -1;
}

engine::Signal<const Lobby&>& MatchmakingService::CurrentLobbyRefreshed(OnlineServices& device) {
    return StateOf(device).CurrentLobbyRefreshed;
}

// Refers to the live State, so its content can change or vanish across a co_await; copy the lobby
// to keep it.
const std::optional<Lobby>& MatchmakingService::CurrentLobby(OnlineServices& device) {
    return StateOf(device)._currentLobby;
}

RelayTransport* MatchmakingService::Transport(OnlineServices& device) {
    State& state = StateOf(device);
    // Set on first use, and again on the first use after ResetStatics cleared it.
    if (state._transport == nullptr) {
        state._transport = &device.transport;
    }
    return state._transport;
}

}  // namespace bg
