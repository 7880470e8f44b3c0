// Test double of the advertising service: records initialisation, the request configuration
// and every load, and keeps each completion until the test finishes it with an ad or an error.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/AdSdk.h"
#include "ads/testing/ScriptedInterstitialAd.h"

namespace bg {

class ScriptedAdSdk : public AdSdk {
public:
    int initializeCalls = 0;
    std::optional<RequestConfiguration> requestConfiguration;
    // The ad unit of every load started, in order.
    std::vector<std::string> loadedAdUnits;
    // Every ad this fake handed out, in order.
    std::vector<std::shared_ptr<ScriptedInterstitialAd>> ads;

    void Initialize(std::function<void(const InitializationStatus&)> onDone) override;
    void SetRequestConfiguration(const RequestConfiguration& configuration) override;
    void LoadInterstitial(const std::string& adUnitId, const AdRequest& request,
                          InterstitialLoadCallback onDone) override;

    // Completes a pending initialisation; false when none is pending.
    bool FinishInitialize();
    // Completes the oldest pending load with a new ad; returns it (null when none is pending).
    std::shared_ptr<ScriptedInterstitialAd> FinishLoad();
    // Completes the oldest pending load with a load error; false when none is pending.
    bool FailLoad(const std::string& message = "No fill.");
    int PendingLoads() const { return static_cast<int>(pendingLoads_.size()); }
    // Ads handed out and not destroyed.
    int LiveAds() const;

private:
    std::deque<std::function<void(const InitializationStatus&)>> pendingInitializations_;
    std::deque<InterstitialLoadCallback> pendingLoads_;
};

}  // namespace bg
