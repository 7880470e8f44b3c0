/*
 * Holds back the completions of initialisations and loads until a test ends them, so the order of
 * events is the test's choice. FinishInitialize, FinishLoad and FailLoad each take the oldest
 * completion of their kind and run it; an empty queue gives false or null instead. Each ad that
 * FinishLoad makes stays in `ads`, and LiveAds counts over that list.
 */
#include "ads/testing/ScriptedAdSdk.h"

#include <algorithm>
#include <utility>

namespace bg {

void ScriptedAdSdk::Initialize(std::function<void(const InitializationStatus&)> onDone) {
    ++initializeCalls;
    pendingInitializations_.push_back(std::move(onDone));
}

void ScriptedAdSdk::SetRequestConfiguration(const RequestConfiguration& configuration) {
    requestConfiguration = configuration;
}

void ScriptedAdSdk::LoadInterstitial(const std::string& adUnitId, const AdRequest&,
                                     InterstitialLoadCallback onDone) {
    loadedAdUnits.push_back(adUnitId);
    pendingLoads_.push_back(std::move(onDone));
}

bool ScriptedAdSdk::FinishInitialize() {
    if (pendingInitializations_.empty()) {
        return false;
    }
    auto onDone = std::move(pendingInitializations_.front());
    pendingInitializations_.pop_front();
    if (onDone) {
        onDone(InitializationStatus{});
    }
    return true;
}

std::shared_ptr<ScriptedInterstitialAd> ScriptedAdSdk::FinishLoad() {
    if (pendingLoads_.empty()) {
        return nullptr;
    }
    // Off the queue before it runs, so a completion that starts another load leaves exactly that
    // new one pending.
    auto onDone = std::move(pendingLoads_.front());
    pendingLoads_.pop_front();
    auto ad = std::make_shared<ScriptedInterstitialAd>();
    ads.push_back(ad);
    if (onDone) {
        onDone(ad, std::nullopt);
    }
    return ad;
}

bool ScriptedAdSdk::FailLoad(const std::string& message) {
    if (pendingLoads_.empty()) {
        return false;
    }
    auto onDone = std::move(pendingLoads_.front());
    pendingLoads_.pop_front();
    if (onDone) {
        onDone(nullptr, LoadAdError{message});
    }
    return true;
}

int ScriptedAdSdk::LiveAds() const {
    // Destroyed ads stay listed, so the flag filters them: three handed out and one destroyed
    // gives 2.
    return static_cast<int>(
        std::count_if(ads.begin(), ads.end(), [](const auto& ad) { return !ad->destroyed; }));
}

}  // namespace bg
