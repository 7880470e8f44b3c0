#pragma once
// The anonymous sign-in service of this device: whether the online services are
// initialised, whether the device holds a valid sign-in, and the player id it was given.
// The token itself lives in the ServiceClient, which forgets it when the service rejects it.

#include <string>

#include "engine/Task.h"
#include "online/ServiceClient.h"

namespace bg {

class SignInService {
public:
    explicit SignInService(ServiceClient& client) : client_(client) {}

    bool IsInitialized() const { return initialized_; }
    // Nothing to fetch: the service address is fixed when the app is built.
    engine::Task<void> InitializeAsync();
    bool IsSignedIn() const { return !client_.Token().empty(); }
    engine::Task<void> SignInAnonymouslyAsync();
    const std::string& PlayerId() const { return playerId_; }

private:
    ServiceClient& client_;
    bool initialized_ = false;
    std::string playerId_;
};

}  // namespace bg
