// The advertising service the game talks to: start it, give it the request configuration
// (test devices) and load interstitials for an ad unit.
//
// Every completion runs later on the main thread (from the frame loop), never inside the
// call that started it. Loading is allowed before initialisation has completed.
// Implementations: HouseAdSdk (shipped), ScriptedAdSdk (tests).
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/InterstitialAd.h"

namespace bg {

// Reported when initialisation completes; the game does not read it.
struct InitializationStatus {
    bool ready = true;
};

struct RequestConfiguration {
    std::vector<std::string> testDeviceIds;
};

// Parameters of one ad request; the game always sends the default request.
struct AdRequest {};

struct LoadAdError {
    std::string message;
};

// Completion of a load: the ad (or none) and the load error (or none).
using InterstitialLoadCallback = std::function<void(std::shared_ptr<InterstitialAd> ad,
                                                    const std::optional<LoadAdError>& error)>;

class AdSdk {
public:
    virtual ~AdSdk() = default;

    virtual void Initialize(std::function<void(const InitializationStatus&)> onDone) = 0;
    virtual void SetRequestConfiguration(const RequestConfiguration& configuration) = 0;
    virtual void LoadInterstitial(const std::string& adUnitId, const AdRequest& request,
                                  InterstitialLoadCallback onDone) = 0;
};

}  // namespace bg
