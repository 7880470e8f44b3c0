#include "online/OnlineServices.h"

namespace bg {

OnlineServices::OnlineServices(platform::Network& network, std::string serviceAddress)
    : network(network),
      client(network, std::move(serviceAddress)),
      signIn(client),
      lobbies(client),
      relay(client),
      transport(network),
      networkManager(transport) {}

void OnlineServices::StartLoop(engine::Task<void> loop) {
    if (scheduler_ != nullptr) {
        scheduler_->Start(std::move(loop));
    }
}

void OnlineServices::Update() {
    network.Poll();
    networkManager.Update();
}

}  // namespace bg
