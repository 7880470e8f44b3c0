/*
 * Serves the device calls through small scripts run in the page, apart from VersionText, which
 * passes on the build's text. The browser is asked afresh on each call, and the only state kept
 * between calls is the wake lock record on window. BrowserReachability's number is mapped to a
 * Reachability, BrowserLanguage's heap buffer is copied, freed and passed through LanguageCode,
 * and OpenUrl drops an address that IsOpenableUrl refuses.
 */
#include "backends/web/WebSystemServices.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdlib>

#include "backends/shared/Environment.h"

namespace bg::platform::web {

namespace {

// 0 offline, 1 cellular, 2 any other connection.
// clang-format off
EM_JS(int, BrowserReachability, (), {
    if (!navigator.onLine) return 0;
    const connection = navigator.connection;
    return connection && connection.type === "cellular" ? 1 : 2;
});
// clang-format on

// The wish is kept on window so that the page can take the lock again when it is shown.
// clang-format off
EM_JS(void, BrowserKeepScreenOn, (int keepOn), {
    const state = window.backgammonWakeLock || (window.backgammonWakeLock = { wanted: false, lock: null });
    state.wanted = !!keepOn;
    const apply = () => {
        if (!("wakeLock" in navigator)) return;
        if (state.wanted && !state.lock && document.visibilityState === "visible") {
            // The request is answered later, when the wish may have changed, so a lock granted
            // after the wish was withdrawn is released at once. A refusal is ignored and leaves
            // state.lock null, so the next call or return to the page can try again.
            navigator.wakeLock.request("screen").then(lock => {
                state.lock = lock;
                lock.addEventListener("release", () => { state.lock = null; });
                if (!state.wanted) lock.release();
            }).catch(() => {});
        } else if (!state.wanted && state.lock) {
            state.lock.release().catch(() => {});
            state.lock = null;
        }
    };
    if (!state.listening) {
        // The record on window outlives the call, so the listener is added once however often the
        // wish changes; it reads that shared record and so follows the latest wish.
        state.listening = true;
        document.addEventListener("visibilitychange", apply);
    }
    apply();
});
// clang-format on

// clang-format off
EM_JS(void, BrowserOpenUrl, (const char* url), {
    window.open(UTF8ToString(url), "_blank", "noopener");
});
// clang-format on

// clang-format off
EM_JS(void, BrowserDownload, (const char* name, const char* text, int length), {
    const bytes = HEAPU8.slice(text, text + length);
    const url = URL.createObjectURL(new Blob([bytes], {type: "text/plain"}));
    const link = document.createElement("a");
    link.href = url;
    link.download = UTF8ToString(name);
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(url), 1000);
});
// clang-format on

// clang-format off
EM_JS(char*, BrowserLanguage, (), {
    const text = navigator.language || "";
    const size = lengthBytesUTF8(text) + 1;
    const buffer = _malloc(size);
    stringToUTF8(text, buffer, size);
    return buffer;
});
// clang-format on

}  // namespace

Reachability WebSystemServices::NetworkReachability() const {
    switch (BrowserReachability()) {
        case 0:
            return Reachability::NotReachable;
        case 1:
            return Reachability::ReachableViaCarrier;
        default:
            return Reachability::ReachableViaLocalArea;
    }
}

void WebSystemServices::SetKeepScreenOn(bool keepOn) {
    BrowserKeepScreenOn(keepOn ? 1 : 0);
}

bool WebSystemServices::IsOpenableUrl(const std::string& url) {
    const bool web = url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
    // The cast keeps bytes of 128 and up, as in UTF-8 text, from turning negative where char is
    // signed and being refused as control characters.
    return web && std::none_of(url.begin(), url.end(), [](char c) {
               return static_cast<unsigned char>(c) <= ' ' || c == '\x7f';
           });
}

void WebSystemServices::OpenUrl(const std::string& url) {
    if (IsOpenableUrl(url)) {
        BrowserOpenUrl(url.c_str());
    }
}

// The text travels as pointer and length, so zero bytes in it are kept. The script copies the
// bytes before it returns, and the result does not wait for the browser to finish the download.
HandedDocument WebSystemServices::HandToUser(const std::string& name, const std::string& text) {
    BrowserDownload(name.c_str(), text.data(), static_cast<int>(text.size()));
    return {true, name};
}

std::string WebSystemServices::VersionText() const {
    return BuildVersionText();
}

// Replaces every hyphen and leaves the case alone: "zh-Hant-TW" becomes "zh_Hant_TW".
std::string WebSystemServices::LanguageCode(std::string browserLanguage) {
    std::replace(browserLanguage.begin(), browserLanguage.end(), '-', '_');
    return browserLanguage;
}

std::string WebSystemServices::DeviceLanguage() const {
    char* language = BrowserLanguage();
    std::string text(language);
    std::free(language);
    return LanguageCode(std::move(text));
}

}  // namespace bg::platform::web
