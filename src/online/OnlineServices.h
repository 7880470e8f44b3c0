#pragma once
// Everything online that a device has once: the service client with its sign-in, the
// lobby and relay services, the relay transport and the networking layer, and the state
// of the static components Authentication and MatchmakingService. The program makes one
// and hands it to the online component; the static components are given it at every call,
// so one process can run several devices (tests do).

#include <optional>
#include <string>

#include "engine/Scheduler.h"
#include "engine/Task.h"
#include "online/LobbyService.h"
#include "online/MatchMakingService.h"
#include "online/NetworkManager.h"
#include "online/RelayService.h"
#include "online/RelayTransport.h"
#include "online/ServiceClient.h"
#include "online/SignInService.h"
#include "platform/Network.h"

namespace bg {

class OnlineServices {
public:
    OnlineServices(platform::Network& network, std::string serviceAddress);
    OnlineServices(const OnlineServices&) = delete;
    OnlineServices& operator=(const OnlineServices&) = delete;

    // Where background loops run (the scene's scheduler); set by the online component.
    void SetScheduler(engine::Scheduler* scheduler) { scheduler_ = scheduler; }
    void StartLoop(engine::Task<void> loop);
    // Once per frame, with the frame's seconds: network completions, the transport's time
    // (its retries and grace), then the networking layer's own step.
    void Update(double elapsedSeconds);

    platform::Network& network;
    ServiceClient client;
    SignInService signIn;
    LobbyService lobbies;
    RelayService relay;
    RelayTransport transport;
    NetworkManager networkManager;
    std::optional<std::string> authenticationPlayerId;  // Authentication.PlayerId
    MatchmakingService::State matchmaking;

private:
    engine::Task<void> LocateRelay(
        std::string allocationId,
        std::function<void(std::optional<RelayTransport::RelayAddress>)> answer);

    engine::Scheduler* scheduler_ = nullptr;
};

}  // namespace bg
