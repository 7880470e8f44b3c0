// A preference store kept in one file. Save writes the whole store to "<path>.tmp", flushes
// it to the disk and renames it over the file, so a crash leaves either the old or the new
// file, never a half-written one. A missing file means an empty store; an unreadable or
// corrupt one means an empty store and one error line in the log. Writes happen only in
// Save (and when the store is destroyed with unsaved changes). Plain C++ file access; the
// desktop backend uses it too.
#pragma once

#include <string>

#include "backends/shared/MemoryPreferenceStore.h"
#include "platform/PreferenceStore.h"

namespace bg::platform {

class FilePreferenceStore : public PreferenceStore {
public:
    explicit FilePreferenceStore(std::string path);
    ~FilePreferenceStore() override;

    bool HasKey(const std::string& key) const override;
    std::string GetString(const std::string& key, const std::string& fallback = "") const override;
    int GetInt(const std::string& key, int fallback = 0) const override;
    void SetString(const std::string& key, const std::string& value) override;
    void SetInt(const std::string& key, int value) override;
    void DeleteKey(const std::string& key) override;
    void Save() override;

    const std::string& Path() const { return path_; }
    // "$XDG_CONFIG_HOME/<app>/preferences" or "$HOME/.config/<app>/preferences".
    static std::string DefaultPath(const std::string& appName);

    // The file format: parsing and writing, exposed for tests.
    static bool Parse(const std::string& content, PreferenceValues& out);
    static std::string Serialize(const PreferenceValues& values);

private:
    void Load();

    std::string path_;
    MemoryPreferenceStore memory_;
    bool dirty_ = false;
};

}  // namespace bg::platform
