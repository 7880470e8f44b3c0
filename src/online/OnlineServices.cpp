/*
 * Builds one device's online objects on a shared network and keeps the process-wide pointer that
 * static callers use to find their device.
 */
#include "online/OnlineServices.h"

#include <stdexcept>

namespace bg {

namespace {
OnlineServices* current = nullptr;
}

OnlineServices::OnlineServices(platform::Network& network, std::string serviceAddress)
    : network(network),
      client(network, std::move(serviceAddress)),
      signIn(client),
      lobbies(client),
      relay(client),
      transport(network),
      networkManager(transport) {}

OnlineServices::~OnlineServices() {
    // Cleared only if it points here; another device may be current.
    if (current == this) {
        current = nullptr;
    }
}

void OnlineServices::StartLoop(engine::Task<void> loop) {
    if (scheduler_ != nullptr) {
        scheduler_->Start(std::move(loop));
    }
}

void OnlineServices::Update() {
    // Completions run inside Poll(), so this device must be current first.
    Scope scope(*this);
    network.Poll();
    networkManager.Update();
}

OnlineServices& OnlineServices::Current() {
    if (current == nullptr) {
        throw std::logic_error("no online services are current");
    }
    return *current;
}

// Scopes nest: each restores what it replaced, so they must end in reverse order.
OnlineServices::Scope::Scope(OnlineServices& device) : previous_(current) {
    current = &device;
}

OnlineServices::Scope::~Scope() {
    current = previous_;
}

}  // namespace bg
