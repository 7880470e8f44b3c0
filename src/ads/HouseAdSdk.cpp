/*
 * Hands out interstitial ads made on the device, with delays and failures taken from the settings.
 * Initialize and LoadInterstitial both answer through later_, so a callback never runs inside the
 * call that was given it. A load depends on a non-empty ad unit id and the settings, not on the
 * stored request configuration.
 */
#include "ads/HouseAdSdk.h"

#include <utility>

#include "ads/HouseInterstitialAd.h"

namespace bg {

HouseAdSdk::HouseAdSdk(engine::Scene& scene, const AdSettings& settings, AdLanguage language)
    : scene_(scene), settings_(settings), language_(std::move(language)), later_(scene) {}

HouseAdSdk::~HouseAdSdk() = default;

void HouseAdSdk::Initialize(std::function<void(const InitializationStatus&)> onDone) {
    // Capturing plain `this` works because later_ is a member: when the service is destroyed, its
    // waiting calls are dropped.
    later_.After(0.0f, [this, onDone = std::move(onDone)] {
        initialized_ = true;
        if (onDone) {
            onDone(InitializationStatus{});
        }
    });
}

void HouseAdSdk::SetRequestConfiguration(const RequestConfiguration& configuration) {
    configuration_ = configuration;
}

void HouseAdSdk::LoadInterstitial(const std::string& adUnitId, const AdRequest&,
                                  InterstitialLoadCallback onDone) {
    if (adUnitId.empty()) {
        later_.After(0.0f, [onDone = std::move(onDone)] {
            if (onDone) {
                onDone(nullptr, LoadAdError{"Invalid ad unit id."});
            }
        });
        return;
    }
    // Whether this load fails is drawn when it starts, as a service decides on receipt.
    const double rate = settings_.houseAdFailureRate;
    // A rate of 1 or more fails and a rate of 0 succeeds, both without a random draw. At 0.25, a
    // draw of 0.1 fails and 0.6 succeeds.
    const bool fails = rate >= 1.0 || (rate > 0.0 && scene_.GetRandom().Range(0.0f, 1.0f) <
                                                         static_cast<float>(rate));
    later_.After(static_cast<float>(settings_.houseAdLoadSeconds), [this, fails,
                                                                    onDone = std::move(onDone)] {
        if (!onDone) {
            return;
        }
        if (fails) {
            onDone(nullptr, LoadAdError{"No fill."});
            return;
        }
        // Success passes an ad and no error; failures pass a null ad and an error.
        onDone(std::make_shared<HouseInterstitialAd>(
                   scene_, static_cast<float>(settings_.houseAdCloseDelaySeconds), language_),
               std::nullopt);
    });
}

}  // namespace bg
