#include "online/OnlineServices.h"

namespace bg {

OnlineServices::OnlineServices(platform::Network& network, std::string serviceAddress)
    : network(network),
      client(network, std::move(serviceAddress)),
      signIn(client),
      lobbies(client),
      relay(client),
      transport(network),
      networkManager(transport) {
    // A device whose relay cannot be reached asks the service where its match is now.
    transport.SetRelayLocator([this](const std::string& allocationId, auto answer) {
        StartLoop(LocateRelay(allocationId, std::move(answer)));
    });
}

engine::Task<void> OnlineServices::LocateRelay(
    std::string allocationId,
    std::function<void(std::optional<RelayTransport::RelayAddress>)> answer) {
    std::optional<RelayTransport::RelayAddress> address;
    try {
        address = co_await relay.LocateRelayAsync(std::move(allocationId));
    } catch (const engine::ServiceError&) {
        // The transport tries the relay it knows again.
    }
    answer(address);
}

void OnlineServices::StartLoop(engine::Task<void> loop) {
    if (scheduler_ != nullptr) {
        scheduler_->Start(std::move(loop));
    }
}

void OnlineServices::Update(double elapsedSeconds) {
    network.Poll();
    transport.Update(elapsedSeconds);
    networkManager.Update();
}

}  // namespace bg
