// DesktopSystemServices: the device services on a Linux desktop. Reachability looks for a
// network interface that is up and not loopback; web addresses open through xdg-open
// (only http and https addresses, passed as one argument, never through a shell); the
// language comes from the environment and the version from the build; documents go to the
// user's documents folder (XDG_DOCUMENTS_DIR, or the user-dirs file's, or ~/Documents), under
// a name of their own when one is taken.
#pragma once

#include <string>

#include "platform/SystemServices.h"

namespace bg::platform::desktop {

class DesktopSystemServices : public SystemServices {
public:
    Reachability NetworkReachability() const override;
    // A desktop screen saver is left to the desktop; the wish is only recorded.
    void SetKeepScreenOn(bool keepOn) override { keepScreenOn_ = keepOn; }
    void OpenUrl(const std::string& url) override;
    std::string VersionText() const override;
    std::string DeviceLanguage() const override;
    HandedDocument HandToUser(const std::string& name, const std::string& text) override;

    // The documents folder the environment names (see above); empty when HOME is unset.
    static std::string DocumentsFolder();
    // Whether `name` is a plain file name HandToUser takes.
    static bool IsPlainFileName(const std::string& name);

    // Whether `url` may be handed to the browser: http(s), no spaces or control bytes.
    static bool IsOpenableUrl(const std::string& url);

private:
    bool keepScreenOn_ = false;
};

}  // namespace bg::platform::desktop
