// WebSystemServices: the device services in a browser. Reachability follows
// navigator.onLine (a cellular connection, where the browser says so, counts as carrier);
// keeping the screen on holds a Screen Wake Lock where the browser offers one (taken again
// when the page returns, as the browser drops it on hiding); web addresses open in a new
// tab (http and https only); the language is navigator.language with '-' as '_'.
#pragma once

#include <string>

#include "platform/SystemServices.h"

namespace bg::platform::web {

class WebSystemServices : public SystemServices {
public:
    Reachability NetworkReachability() const override;
    void SetKeepScreenOn(bool keepOn) override;
    void OpenUrl(const std::string& url) override;
    std::string VersionText() const override;
    std::string DeviceLanguage() const override;
    // A download of the document, named `name`, by the page.
    HandedDocument HandToUser(const std::string& name, const std::string& text) override;

    // "de-DE" -> "de_DE": the form the game's language lookup reads.
    static std::string LanguageCode(std::string browserLanguage);
    static bool IsOpenableUrl(const std::string& url);
};

}  // namespace bg::platform::web
