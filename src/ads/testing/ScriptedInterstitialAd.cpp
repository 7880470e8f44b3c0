/*
 * Plays an ad with flags and counters alone: Show just counts, Close runs the listeners, and
 * Destroy drops them, so a Close after it calls nobody.
 */
#include "ads/testing/ScriptedInterstitialAd.h"

#include <utility>
#include <vector>

namespace bg {

bool ScriptedInterstitialAd::CanShowAd() const {
    // One Show uses the ad up, whatever `showable` says.
    return showable && !destroyed && showCount == 0;
}

void ScriptedInterstitialAd::Show() {
    ++showCount;
}

InterstitialAd::ListenerId ScriptedInterstitialAd::AddClosedListener(
    std::function<void()> listener) {
    // Ids are not reused, so removing an old one cannot hit a newer listener.
    const ListenerId id = nextListenerId_++;
    closedListeners_.emplace(id, std::move(listener));
    return id;
}

void ScriptedInterstitialAd::RemoveClosedListener(ListenerId id) {
    closedListeners_.erase(id);
}

void ScriptedInterstitialAd::Destroy() {
    destroyed = true;
    closedListeners_.clear();
}

void ScriptedInterstitialAd::Close() {
    // Copied first: a listener typically destroys this ad, which clears the listeners.
    std::vector<std::function<void()>> listeners;
    for (const auto& [id, listener] : closedListeners_) {
        listeners.push_back(listener);
    }
    for (const auto& listener : listeners) {
        listener();
    }
}

}  // namespace bg
