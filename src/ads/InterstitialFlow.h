// InterstitialFlow: consent at start-up, then loading, showing and releasing interstitials.
// Start-up asks for the consent information, shows the consent form when the service wants
// it, starts the ad SDK when ads may be requested and shows the privacy-options button
// exactly when the service requires it. Each shown ad is released when it closes and the
// next load starts. A failure of either SDK is logged at most; it never keeps a match from
// starting or the menu from returning. With no SDK there are no ads: every show completes
// at once. Every SDK completion arrives on the main thread.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/AdSdk.h"
#include "ads/ConsentSdk.h"
#include "ads/InterstitialAd.h"
#include "engine/Completion.h"
#include "engine/Task.h"

namespace bg::engine {
class SceneObject;
}

namespace bg {

class InterstitialFlow {
public:
    InterstitialFlow() = default;
    // SDK completions refer to the flow: it stays where it was made.
    InterstitialFlow(const InterstitialFlow&) = delete;
    InterstitialFlow& operator=(const InterstitialFlow&) = delete;

    // The two SDKs, the ad settings and the menu's privacy buttons, handed in by
    // AdServices::Install before the scene starts.
    AdSdk* adSdk = nullptr;
    ConsentSdk* consentSdk = nullptr;
    std::string interstitialAdUnitId;
    std::vector<std::string> testDeviceIds;
    engine::SceneObject* privacyButton = nullptr;
    engine::SceneObject* privacyOptionsButton = nullptr;

    // The loaded interstitial ready to be shown; none before the first load completes, after
    // a failed load and once destroyed.
    std::shared_ptr<InterstitialAd> interstitial;
    // Where the current interstitial was shown: true = on the way to the top menu, false =
    // before a match.
    bool go2menu = false;
    // An interstitial is on screen; the app-pause rule reads it.
    bool showingAd = false;

    void RequestAdConsent();
    void OnConsentInfoUpdated(const std::optional<FormError>& error);
    void InitializeAds();
    void RequestInterstitial();
    void DestroyInterstitial();
    // Shows the loaded interstitial, or closes at once when none can be shown; completes
    // once AdClosed has run.
    engine::Task<void> ShowInterstitial(bool go2menu);
    void HandleOnAdClosed();
    void AdClosed();
    bool PrivacyOptionsRequired() const;

private:
    void OnConsentFormDone(const std::optional<FormError>& formError);
    void OnInterstitialLoaded(std::shared_ptr<InterstitialAd> ad,
                              const std::optional<LoadAdError>& error);
    void ShowPrivacyOptionsButtonIfRequired();

    InterstitialAd::ListenerId adClosedListener_ = 0;
    // The show under way; AdClosed completes it.
    std::optional<engine::Completion<>> closed_;
};

}  // namespace bg
