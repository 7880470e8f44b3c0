// WebPreferenceStore: the preferences of the browser build, kept in the page's
// localStorage as one JSON object (string and integer values) under one key. A missing or
// unreadable entry starts empty (the unreadable one is reported once); Save writes the
// whole object back.
#pragma once

#include <string>

#include "backends/shared/MemoryPreferenceStore.h"
#include "backends/shared/PreferenceValues.h"
#include "platform/PreferenceStore.h"

namespace bg::platform::web {

class WebPreferenceStore : public PreferenceStore {
public:
    explicit WebPreferenceStore(std::string storageKey);

    bool HasKey(const std::string& key) const override;
    std::string GetString(const std::string& key, const std::string& fallback = "") const override;
    int GetInt(const std::string& key, int fallback = 0) const override;
    void SetString(const std::string& key, const std::string& value) override;
    void SetInt(const std::string& key, int value) override;
    void DeleteKey(const std::string& key) override;
    void Save() override;

    // The stored JSON text turned into values; nothing when it is not such an object.
    static bool Parse(const std::string& text, PreferenceValues& out);
    static std::string Serialize(const PreferenceValues& values);

private:
    std::string storageKey_;
    MemoryPreferenceStore memory_;
};

}  // namespace bg::platform::web
