// The platform services the scene hands to components.
#pragma once

#include "platform/AudioDevice.h"
#include "platform/PreferenceStore.h"
#include "platform/SystemServices.h"

namespace bg::engine {

struct Services {
    platform::AudioDevice* audio = nullptr;
    platform::PreferenceStore* preferences = nullptr;
    platform::SystemServices* system = nullptr;
};

}  // namespace bg::engine
