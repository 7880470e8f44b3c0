/*
 * Keeps preferences in one map of string-or-integer values; setters replace what is there, and
 * getters check the held type before answering.
 */
#include "backends/shared/MemoryPreferenceStore.h"

namespace bg::platform {

// True for either type, so GetInt may still answer its fallback for a key that is present.
bool MemoryPreferenceStore::HasKey(const std::string& key) const {
    return values.contains(key);
}

std::string MemoryPreferenceStore::GetString(const std::string& key,
                                             const std::string& fallback) const {
    const auto found = values.find(key);
    if (found == values.end() || !std::holds_alternative<std::string>(found->second)) {
        return fallback;
    }
    return std::get<std::string>(found->second);
}

int MemoryPreferenceStore::GetInt(const std::string& key, int fallback) const {
    const auto found = values.find(key);
    if (found == values.end() || !std::holds_alternative<int>(found->second)) {
        return fallback;
    }
    return std::get<int>(found->second);
}

// A key holds one value: a string stored over an integer makes GetInt answer its fallback.
void MemoryPreferenceStore::SetString(const std::string& key, const std::string& value) {
    values[key] = value;
}

void MemoryPreferenceStore::SetInt(const std::string& key, int value) {
    values[key] = value;
}

void MemoryPreferenceStore::DeleteKey(const std::string& key) {
    values.erase(key);
}

}  // namespace bg::platform
