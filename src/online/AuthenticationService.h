#pragma once
// Authentication: the anonymous sign-in of a device and the player id it was given.
// Static: its operations take the device they act for, whose OnlineServices hold its state.

#include <optional>
#include <string>

#include "engine/Task.h"

namespace bg {

class OnlineServices;

class Authentication {
public:
    Authentication() = delete;

    // Initialises the services when needed and signs in anonymously unless the device is
    // signed in. What follows a sign-in (a process started again) is the caller's.
    static engine::Task<void> Login(OnlineServices& device);
    // The player id of this run's last sign-in; nothing before the first.
    static const std::optional<std::string>& PlayerId(const OnlineServices& device);
};

}  // namespace bg
