// A save store kept in memory only (tests, the headless automation without a state folder).
// Documents set aside stay readable in `setAside`; `writes` counts the Write calls.
#pragma once

#include <map>
#include <string>

#include "platform/SaveStore.h"

namespace bg::platform {

class MemorySaveStore : public SaveStore {
public:
    StoredDocument Read(const std::string& name) const override;
    std::string Write(const std::string& name, const std::string& text) override;
    void Remove(const std::string& name) override;
    SetAsideDocument SetAside(const std::string& name) override;

    std::map<std::string, std::string> documents;
    std::map<std::string, std::string> setAside;  // by the name SetAside answered
    int writes = 0;
};

}  // namespace bg::platform
