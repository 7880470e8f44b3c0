// System services with values tests set; records the addresses opened and the screen
// keep-awake state.
#pragma once

#include <string>
#include <vector>

#include "platform/SystemServices.h"

namespace bg::platform {

class HeadlessSystemServices : public SystemServices {
public:
    HeadlessSystemServices();

    Reachability NetworkReachability() const override { return reachability; }
    void SetKeepScreenOn(bool keepOn) override { keepScreenOn = keepOn; }
    void OpenUrl(const std::string& url) override { openedUrls.push_back(url); }
    std::string VersionText() const override { return versionText; }
    std::string DeviceLanguage() const override { return deviceLanguage; }

    Reachability reachability = Reachability::ReachableViaLocalArea;
    bool keepScreenOn = false;
    std::vector<std::string> openedUrls;
    std::string versionText;     // the build's version
    std::string deviceLanguage;  // from the environment
};

}  // namespace bg::platform
