#pragma once
// MatchmakingService: this device's one lobby. Finds an open lobby of the same app
// version, creates a lobby together with a relay allocation, joins a lobby by id or code
// and its allocation, keeps the lobby alive (heartbeat every 15 s, host only) and fresh
// (read every 2 s), locks, leaves, and resets the relay transport.
// Static: its operations take the device they act for, whose OnlineServices hold its state,
// so one process can run several devices (tests do). An operation keeps its device for its
// whole run.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Signal.h"
#include "engine/Task.h"
#include "online/CancellationTokenSource.h"
#include "online/Lobby.h"

namespace bg {

class OnlineServices;
class RelayTransport;

class MatchmakingService {
public:
    static constexpr int HeartbeatInterval = 15;  // seconds between heartbeat pings
    static constexpr int LobbyRefreshRate = 2;    // seconds between lobby refreshes

    // The fields of the static component, kept per device.
    struct State {
        RelayTransport* _transport = nullptr;
        std::optional<Lobby> _currentLobby;
        std::shared_ptr<CancellationTokenSource> _heartbeatSource;
        std::shared_ptr<CancellationTokenSource> _updateLobbySource;
        engine::Signal<const Lobby&> CurrentLobbyRefreshed;
        // Moves on at every leave or reset, so that a create or join still waiting for the
        // services when the device left releases what it made instead of keeping it.
        unsigned leaveCount = 0;
    };

    MatchmakingService() = delete;

    // The match protocol of this build, in every lobby ("p") and matched by every search:
    // 2 adds match play (the length "l" of a lobby, the cube and score messages).
    static constexpr int kMatchProtocolVersion = 2;

    // At most one open public lobby of this version and protocol whose match has
    // `matchLength` points (one free place, unlocked).
    static engine::Task<std::vector<Lobby>> GetLobbies(OnlineServices& device, std::string version,
                                                       int matchLength);
    // Returns the new lobby's lobby code (the code players type).
    static engine::Task<std::string> CreateLobbyWithAllocation(OnlineServices& device,
                                                               std::string version, bool isLan,
                                                               int matchLength);
    static engine::Task<void> JoinLobbyWithAllocation(OnlineServices& device, bool isLan,
                                                      std::string lobbyId, std::string lobbyCode);
    // Never fail: failures are logged.
    static engine::Task<void> LockLobby(OnlineServices& device);
    static engine::Task<void> LeaveLobby(OnlineServices& device);
    static void ResetStatics(OnlineServices& device);
    // The lobby of a match an earlier run of this device was playing: it is the current one
    // again, kept alive (the host's heartbeat) and fresh as after a create or join.
    static void TakeBack(OnlineServices& device, Lobby lobby);
    static int GetAvailableSlots(OnlineServices& device);
    static engine::Signal<const Lobby&>& CurrentLobbyRefreshed(OnlineServices& device);
    static const std::optional<Lobby>& CurrentLobby(OnlineServices& device);

private:
    static engine::Task<void> Heartbeat(OnlineServices& device);
    static engine::Task<void> PeriodicallyRefreshLobby(OnlineServices& device);
    static RelayTransport* Transport(OnlineServices& device);
};

}  // namespace bg
