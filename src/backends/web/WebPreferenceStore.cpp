/*
 * Keeps the working preferences in memory_ and treats localStorage as a copy that is read once, in
 * the constructor, and written by Save. Reads and changes go to memory_ alone, so a change that no
 * Save follows is gone when the page closes. Parse and Serialize convert between the values and
 * the JSON text, and the two script functions carry that text, turning exceptions into 0.
 */
#include "backends/web/WebPreferenceStore.h"

#include <emscripten.h>

#include <cstdlib>
#include <nlohmann/json.hpp>

#include "engine/Log.h"

namespace bg::platform::web {

namespace {

// Returns a malloc'ed copy of localStorage[key] (or null when absent or unavailable).
// clang-format off
EM_JS(char*, LoadStoredText, (const char* key), {
    try {
        const text = window.localStorage.getItem(UTF8ToString(key));
        if (text === null) return 0;
        // lengthBytesUTF8 leaves out the terminator, hence the extra byte: "é" needs 2 + 1 = 3.
        const size = lengthBytesUTF8(text) + 1;
        const buffer = _malloc(size);
        stringToUTF8(text, buffer, size);
        return buffer;
    } catch (e) {
        return 0;
    }
});
// clang-format on

// clang-format off
EM_JS(int, StoreText, (const char* key, const char* text), {
    try {
        window.localStorage.setItem(UTF8ToString(key), UTF8ToString(text));
        return 1;
    } catch (e) {
        return 0;
    }
});
// clang-format on

}  // namespace

WebPreferenceStore::WebPreferenceStore(std::string storageKey)
    : storageKey_(std::move(storageKey)) {
    char* stored = LoadStoredText(storageKey_.c_str());
    if (stored == nullptr) {
        return;
    }
    const std::string text(stored);
    std::free(stored);
    if (!Parse(text, memory_.values)) {
        // The unreadable text stays in localStorage until the next Save replaces it.
        engine::Log::Error("the stored preferences are unreadable; starting with none");
        memory_.values.clear();
    }
}

// All or nothing: values are gathered locally and moved to `out` at the end, so `out` is untouched
// on false. {"a":1,"b":"x"} gives two values, while {"a":1,"b":0.5} is refused whole because of b.
bool WebPreferenceStore::Parse(const std::string& text, PreferenceValues& out) {
    // With exceptions switched off, malformed text gives a discarded value, which is not an object
    // and so fails the next check.
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (!json.is_object()) {
        return false;
    }
    PreferenceValues values;
    for (const auto& [key, value] : json.items()) {
        if (value.is_string()) {
            values[key] = value.get<std::string>();
        } else if (value.is_number_integer()) {
            values[key] = value.get<int>();
        } else {
            return false;
        }
    }
    out = std::move(values);
    return true;
}

std::string WebPreferenceStore::Serialize(const PreferenceValues& values) {
    nlohmann::json json = nlohmann::json::object();
    for (const auto& [key, value] : values) {
        if (const auto* text = std::get_if<std::string>(&value)) {
            json[key] = *text;
        } else {
            json[key] = std::get<int>(value);
        }
    }
    // Invalid UTF-8 in a value is replaced rather than losing the whole store.
    return json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

bool WebPreferenceStore::HasKey(const std::string& key) const {
    return memory_.HasKey(key);
}

std::string WebPreferenceStore::GetString(const std::string& key,
                                          const std::string& fallback) const {
    return memory_.GetString(key, fallback);
}

int WebPreferenceStore::GetInt(const std::string& key, int fallback) const {
    return memory_.GetInt(key, fallback);
}

void WebPreferenceStore::SetString(const std::string& key, const std::string& value) {
    memory_.SetString(key, value);
}

void WebPreferenceStore::SetInt(const std::string& key, int value) {
    memory_.SetInt(key, value);
}

void WebPreferenceStore::DeleteKey(const std::string& key) {
    memory_.DeleteKey(key);
}

void WebPreferenceStore::Save() {
    // The serialized temporary lives until the whole condition is evaluated, so its c_str() holds
    // during the call. dump escapes control characters, so a zero byte inside a value cannot cut
    // the text short.
    if (StoreText(storageKey_.c_str(), Serialize(memory_.values).c_str()) == 0) {
        engine::Log::Error("cannot store the preferences in this browser");
    }
}

}  // namespace bg::platform::web
