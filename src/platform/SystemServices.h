// Small services of the device: network reachability, keeping the screen on, opening a web
// address, the app's version text and the device's language.
#pragma once

#include <string>

namespace bg::platform {

enum class Reachability { NotReachable, ReachableViaCarrier, ReachableViaLocalArea };

class SystemServices {
public:
    virtual ~SystemServices() = default;
    virtual Reachability NetworkReachability() const = 0;
    virtual void SetKeepScreenOn(bool keepOn) = 0;
    // Hands `url` to the system's browser; never blocks.
    virtual void OpenUrl(const std::string& url) = 0;
    // The version the app was built as, e.g. "0.1.0".
    virtual std::string VersionText() const = 0;
    // The device's language code as the system reports it, e.g. "de" or "pt_BR"; may be empty.
    virtual std::string DeviceLanguage() const = 0;
};

}  // namespace bg::platform
