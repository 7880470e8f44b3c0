// System services with values tests set; records the addresses opened, the screen
// keep-awake state and the documents handed to the user.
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
    HandedDocument HandToUser(const std::string& name, const std::string& text) override {
        handedDocuments.push_back({name, text});
        return {true, name};
    }

    Reachability reachability = Reachability::ReachableViaLocalArea;
    bool keepScreenOn = false;
    std::vector<std::string> openedUrls;
    std::string versionText;     // the build's version
    std::string deviceLanguage;  // from the environment
    struct Document {
        std::string name;
        std::string text;
    };
    std::vector<Document> handedDocuments;
};

}  // namespace bg::platform
