// SaveSlot: one document of the save store, sealed in a SaveEnvelope. Load gives the payload
// of a usable document. A document that cannot be read, or is cut short, damaged or of
// another format version, is logged in one line, set aside (kept, never deleted) and Load
// gives nothing, so that the game starts as if nothing were saved; Refuse does the same for
// a payload its reader could not use.
#pragma once

#include <optional>
#include <string>

#include "platform/SaveStore.h"

namespace bg {

class SaveSlot {
public:
    // `name`: the document in the store; `what`: how the log line names it ("match").
    SaveSlot(platform::SaveStore& store, std::string name, std::string what);

    std::optional<std::string> Load();
    // The payload Load gave could not be used (`problem` says why): as a damaged document.
    void Refuse(const std::string& problem);
    // Replaces the document; false when the store could not keep it. The first failure of
    // a series is logged, the others would repeat it after every move.
    bool Store(const std::string& payload);
    void Clear();

private:
    platform::SaveStore& store_;
    std::string name_;
    std::string what_;
    bool failing_ = false;  // the last Store failed
};

}  // namespace bg
