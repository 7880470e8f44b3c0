// The advertising service shipped in this build: house ads for the game itself. Nothing
// leaves the device. A load "fetches" in the background for a configured time and then
// succeeds, or fails with the configured probability as a real service fails for lack of
// an ad; the ad it hands out is a HouseInterstitialAd. Completions run in a later frame on
// the main thread; none runs once the service is gone.
#pragma once

#include "ads/AdLanguage.h"
#include "ads/AdSdk.h"
#include "ads/AdSettings.h"
#include "ads/DeferredCalls.h"
#include "engine/Scene.h"

namespace bg {

class HouseAdSdk : public AdSdk {
public:
    HouseAdSdk(engine::Scene& scene, const AdSettings& settings, AdLanguage language = {});
    ~HouseAdSdk() override;
    HouseAdSdk(const HouseAdSdk&) = delete;
    HouseAdSdk& operator=(const HouseAdSdk&) = delete;

    void Initialize(std::function<void(const InitializationStatus&)> onDone) override;
    void SetRequestConfiguration(const RequestConfiguration& configuration) override;
    void LoadInterstitial(const std::string& adUnitId, const AdRequest& request,
                          InterstitialLoadCallback onDone) override;

    const RequestConfiguration& GetRequestConfiguration() const { return configuration_; }
    bool Initialized() const { return initialized_; }

private:
    engine::Scene& scene_;
    AdSettings settings_;
    AdLanguage language_;
    RequestConfiguration configuration_;
    bool initialized_ = false;
    DeferredCalls later_;
};

}  // namespace bg
