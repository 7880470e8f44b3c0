/*
 * Keeps documents in a map by name; SetAside moves a text to a second map under a numbered name.
 */
#include "backends/shared/MemorySaveStore.h"

namespace bg::platform {

StoredDocument MemorySaveStore::Read(const std::string& name) const {
    const auto found = documents.find(name);
    if (found == documents.end()) {
        return {};
    }
    return {StoredDocument::State::Found, found->second, ""};
}

std::string MemorySaveStore::Write(const std::string& name, const std::string& text) {
    ++writes;
    documents[name] = text;
    return "";
}

void MemorySaveStore::Remove(const std::string& name) {
    documents.erase(name);
}

SetAsideDocument MemorySaveStore::SetAside(const std::string& name) {
    const auto found = documents.find(name);
    if (found == documents.end()) {
        return {"", "there is no " + name};
    }
    // The number follows the entries already kept: with two set aside, the next name ends in 3.
    const std::string kept = name + ".set-aside-" + std::to_string(setAside.size() + 1);
    // Copied before the erase, which invalidates `found`.
    setAside[kept] = found->second;
    documents.erase(found);
    return {kept, ""};
}

}  // namespace bg::platform
