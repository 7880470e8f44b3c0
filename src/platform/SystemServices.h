// Small services of the device: network reachability, keeping the screen on, opening a web
// address, the app's version text, the device's language, and handing a document to the
// user.
#pragma once

#include <string>

namespace bg::platform {

enum class Reachability { NotReachable, ReachableViaCarrier, ReachableViaLocalArea };

// A document handed to the user: kept or not, and what to tell the user about where.
struct HandedDocument {
    bool kept = false;
    std::string where;  // the file's path, or the download's name
};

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
    // Hands the text document `text` to the user under the file name `name` (letters, digits,
    // '.', '-' and '_' only): a file in the user's documents folder, a download in the
    // browser. Where the device keeps no documents, nothing is kept.
    virtual HandedDocument HandToUser(const std::string& name, const std::string& text) {
        (void)name;
        (void)text;
        return {};
    }
};

}  // namespace bg::platform
