// WebSaveStore: the save store of the browser build, in the page's localStorage: document
// NAME under the key "<prefix>NAME". localStorage replaces a key's text whole when it is set,
// and what was set stays when the tab is closed or reloaded at once. SetAside moves the text
// to "<prefix>NAME.unusable-N", N the first number not taken.
#pragma once

#include <string>

#include "platform/SaveStore.h"

namespace bg::platform::web {

class WebSaveStore : public SaveStore {
public:
    explicit WebSaveStore(std::string keyPrefix);

    StoredDocument Read(const std::string& name) const override;
    std::string Write(const std::string& name, const std::string& text) override;
    void Remove(const std::string& name) override;
    SetAsideDocument SetAside(const std::string& name) override;

private:
    std::string prefix_;
};

}  // namespace bg::platform::web
