// A small key-value store of strings and integers kept across runs. Reads of an absent key
// give the caller's default. Changes are kept in memory until Save (or the store's end).
#pragma once

#include <string>

namespace bg::platform {

class PreferenceStore {
public:
    virtual ~PreferenceStore() = default;
    virtual bool HasKey(const std::string& key) const = 0;
    // A key holding an integer read as a string (or the reverse) gives the default.
    virtual std::string GetString(const std::string& key,
                                  const std::string& fallback = "") const = 0;
    virtual int GetInt(const std::string& key, int fallback = 0) const = 0;
    virtual void SetString(const std::string& key, const std::string& value) = 0;
    virtual void SetInt(const std::string& key, int value) = 0;
    virtual void DeleteKey(const std::string& key) = 0;
    // Writes the store to its medium; a failure is logged, the values stay in memory.
    virtual void Save() = 0;
};

}  // namespace bg::platform
