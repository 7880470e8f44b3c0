// A preference store kept in memory only (tests, automation). Save counts the calls.
#pragma once

#include "backends/shared/PreferenceValues.h"
#include "platform/PreferenceStore.h"

namespace bg::platform {

class MemoryPreferenceStore : public PreferenceStore {
public:
    bool HasKey(const std::string& key) const override;
    std::string GetString(const std::string& key, const std::string& fallback = "") const override;
    int GetInt(const std::string& key, int fallback = 0) const override;
    void SetString(const std::string& key, const std::string& value) override;
    void SetInt(const std::string& key, int value) override;
    void DeleteKey(const std::string& key) override;
    void Save() override { ++saves; }

    PreferenceValues values;
    int saves = 0;
};

}  // namespace bg::platform
