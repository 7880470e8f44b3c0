/*
 * Stores each document as one localStorage entry and asks the browser on every call; only the key
 * prefix is held here. Script exceptions stop inside the four storage functions: Write and
 * SetAside turn a failed write into a message, and an empty message means success, while a failed
 * removal goes unreported. Read tells an empty document, which is Found, from an absent one by the
 * null pointer.
 */
#include "backends/web/WebSaveStore.h"

#include <emscripten.h>

#include <cstdlib>

namespace bg::platform::web {
namespace {

// Stops looking for a free set-aside key after this many.
constexpr int kMaxSetAside = 1000;

// localStorage[key] as a malloc'ed UTF-8 copy; null when absent or when the browser forbids
// the storage (then nothing can be written either, and Write says so).
// clang-format off
EM_JS(char*, ReadStorage, (const char* key), {
    let text = null;
    try {
        text = window.localStorage.getItem(UTF8ToString(key));
    } catch (e) {
    }
    if (text === null) return 0;
    const size = lengthBytesUTF8(text) + 1;
    const buffer = _malloc(size);
    stringToUTF8(text, buffer, size);
    return buffer;
});

EM_JS(int, WriteStorage, (const char* key, const char* text), {
    try {
        window.localStorage.setItem(UTF8ToString(key), UTF8ToString(text));
        return 1;
    } catch (e) {
        return 0;
    }
});

EM_JS(void, RemoveStorage, (const char* key), {
    try {
        window.localStorage.removeItem(UTF8ToString(key));
    } catch (e) {
    }
});

EM_JS(int, HasStorage, (const char* key), {
    try {
        return window.localStorage.getItem(UTF8ToString(key)) !== null ? 1 : 0;
    } catch (e) {
        // When the storage cannot be asked, the key counts as taken, so SetAside passes over it
        // rather than overwrite what may be there.
        return 1;
    }
});
// clang-format on

}  // namespace

WebSaveStore::WebSaveStore(std::string keyPrefix) : prefix_(std::move(keyPrefix)) {}

StoredDocument WebSaveStore::Read(const std::string& name) const {
    char* stored = ReadStorage((prefix_ + name).c_str());
    if (stored == nullptr) {
        return {};
    }
    std::string text(stored);
    std::free(stored);
    return {StoredDocument::State::Found, std::move(text), ""};
}

std::string WebSaveStore::Write(const std::string& name, const std::string& text) {
    if (WriteStorage((prefix_ + name).c_str(), text.c_str()) == 0) {
        return "this browser's storage is full or forbidden";
    }
    return "";
}

void WebSaveStore::Remove(const std::string& name) {
    RemoveStorage((prefix_ + name).c_str());
}

SetAsideDocument WebSaveStore::SetAside(const std::string& name) {
    const StoredDocument document = Read(name);
    if (document.state != StoredDocument::State::Found) {
        return {"", "there is no " + prefix_ + name};
    }
    for (int number = 1; number <= kMaxSetAside; ++number) {
        const std::string kept = prefix_ + name + ".unusable-" + std::to_string(number);
        if (HasStorage(kept.c_str()) != 0) {
            continue;
        }
        // The copy is written before the original is removed, so a failed write leaves the
        // document under its own name. Both texts exist for a moment, so the storage needs room
        // for the two.
        if (WriteStorage(kept.c_str(), document.text.c_str()) == 0) {
            return {"", "this browser's storage is full or forbidden"};
        }
        Remove(name);
        return {kept, ""};
    }
    // Reached when no number from 1 to 1000 was free; the document then stays where it was.
    return {"", std::to_string(kMaxSetAside) + " unusable documents are kept already"};
}

}  // namespace bg::platform::web
