#pragma once
// Authentication: the anonymous sign-in of this device and the player id it was given.
// Static: one per device (its state lives in the device's OnlineServices).

#include <optional>
#include <string>

#include "engine/Task.h"

namespace bg {

class MyNetworkManagerBase;

class Authentication {
public:
    Authentication() = delete;

    // Initialises the services when needed, signs in anonymously unless the device is
    // signed in, then asks `netManager` (may be null) to restart its process.
    static engine::Task<void> Login(MyNetworkManagerBase* netManager);
    // The player id of this run's last sign-in; nothing before the first.
    static const std::optional<std::string>& PlayerId();
};

}  // namespace bg
