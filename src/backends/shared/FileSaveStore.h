// A save store of files in one folder, a file per document (named as the document). Write
// writes "<name>.tmp", flushes it to the disk and renames it over the document, so a kill or
// a power cut at any moment leaves the old document or the new one. SetAside renames a
// document to "<name>.unusable-N", N the first number not taken. The folder is created at
// the first Write; the files are the user's alone (mode 0600). Plain POSIX file access: the
// desktop program keeps its documents here, in the user's state folder.
#pragma once

#include <string>

#include "platform/SaveStore.h"

namespace bg::platform {

class FileSaveStore : public SaveStore {
public:
    explicit FileSaveStore(std::string folder);

    StoredDocument Read(const std::string& name) const override;
    std::string Write(const std::string& name, const std::string& text) override;
    void Remove(const std::string& name) override;
    SetAsideDocument SetAside(const std::string& name) override;

    const std::string& Folder() const { return folder_; }
    // "$XDG_STATE_HOME/<app>" or, when that is unset or empty, "$HOME/.local/state/<app>".
    static std::string DefaultFolder(const std::string& appName);

private:
    std::string PathOf(const std::string& name) const { return folder_ + "/" + name; }

    std::string folder_;
};

}  // namespace bg::platform
