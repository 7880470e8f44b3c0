/*
 * Signs the device in step by step, skipping steps already done, and then lets the network manager
 * carry on. Login() fetches the device's OnlineServices when it is called and hands them to the
 * coroutine, which uses that same object after every wait.
 */
#include "online/AuthenticationService.h"

#include "online/MyNetworkManagerBase.h"
#include "online/OnlineServices.h"

namespace bg {

namespace {

engine::Task<void> LoginOn(OnlineServices& device, MyNetworkManagerBase* netManager) {
    if (!device.signIn.IsInitialized()) {
        co_await device.signIn.InitializeAsync();
    }
    if (!device.signIn.IsSignedIn()) {
        co_await device.signIn.SignInAnonymouslyAsync();
        // Stored only after a sign-in made here; a device already signed in keeps the id it has.
        device.authenticationPlayerId = device.signIn.PlayerId();
    }
    if (netManager != nullptr) {
        netManager->RestartProcessAfterLogin();
    }
}

}  // namespace

engine::Task<void> Authentication::Login(MyNetworkManagerBase* netManager) {
    return LoginOn(OnlineServices::Current(), netManager);
}

const std::optional<std::string>& Authentication::PlayerId() {
    return OnlineServices::Current().authenticationPlayerId;
}

}  // namespace bg
