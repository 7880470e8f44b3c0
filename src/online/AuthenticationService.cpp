/*
 * Brings a device to the signed-in state, skipping the steps already done, and records its player
 * id.
 */
#include "online/AuthenticationService.h"

#include "online/OnlineServices.h"

namespace bg {

engine::Task<void> Authentication::Login(OnlineServices& device) {
    if (!device.signIn.IsInitialized()) {
        co_await device.signIn.InitializeAsync();
    }
    if (!device.signIn.IsSignedIn()) {
        co_await device.signIn.SignInAnonymouslyAsync();
        // Taken only once the sign-in has finished; a device already signed in keeps the recorded
        // value.
        device.authenticationPlayerId = device.signIn.PlayerId();
    }
}

const std::optional<std::string>& Authentication::PlayerId(const OnlineServices& device) {
    return device.authenticationPlayerId;
}

}  // namespace bg
