#pragma once
// The anonymous sign-in service of this device: whether the online services are
// initialised, whether the device holds a valid sign-in, and the player id it was given.
// The token itself lives in the ServiceClient, which forgets it when the service rejects it.

#include <string>
#include <vector>

#include "engine/Completion.h"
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
    // One sign-in at a time: a call while one is under way waits for its outcome instead of
    // signing in again (a second player's token would replace the one that calls already
    // under way rely on).
    engine::Task<void> SignInAnonymouslyAsync();
    const std::string& PlayerId() const { return playerId_; }
    // Takes up the sign-in of an earlier run (its token and player id), kept with a match that
    // run was playing: the services then know this device as they did.
    void Resume(std::string token, std::string playerId);

private:
    engine::Task<void> SignIn();

    ServiceClient& client_;
    bool initialized_ = false;
    bool signingIn_ = false;
    std::vector<engine::Completion<void>> waiting_;  // calls made while signingIn_
    std::string playerId_;
};

}  // namespace bg
