#include "ads/InterstitialFlow.h"

#include <utility>

#include "engine/Log.h"
#include "engine/SceneObject.h"

namespace bg {

// ---- Consent at start-up

void InterstitialFlow::RequestAdConsent() {
    if (consentSdk == nullptr) {
        return;
    }
    consentSdk->RequestConsentInfoUpdate(
        [this](const std::optional<FormError>& error) { OnConsentInfoUpdated(error); });
}

void InterstitialFlow::OnConsentInfoUpdated(const std::optional<FormError>& error) {
    if (error) {
        engine::Log::Error(error->message);
        return;
    }
    consentSdk->LoadAndShowConsentFormIfRequired(
        [this](const std::optional<FormError>& formError) { OnConsentFormDone(formError); });
}

void InterstitialFlow::OnConsentFormDone(const std::optional<FormError>& formError) {
    if (formError) {
        engine::Log::Error(formError->message);
        return;
    }
    if (consentSdk->CanRequestAds()) {
        InitializeAds();
    }
    ShowPrivacyOptionsButtonIfRequired();
}

bool InterstitialFlow::PrivacyOptionsRequired() const {
    return consentSdk != nullptr && consentSdk->GetPrivacyOptionsRequirementStatus() ==
                                        PrivacyOptionsRequirementStatus::Required;
}

void InterstitialFlow::ShowPrivacyOptionsButtonIfRequired() {
    // Beside the privacy button, on the menu: not over a match the game went back into.
    const bool menuShown = privacyButton == nullptr || privacyButton->IsShown();
    if (privacyOptionsButton != nullptr) {
        privacyOptionsButton->SetActive(PrivacyOptionsRequired() && menuShown);
    }
}

// ---- Loading

void InterstitialFlow::InitializeAds() {
    if (adSdk == nullptr) {
        return;
    }
    adSdk->Initialize([this](const InitializationStatus&) {
        RequestConfiguration configuration;
        configuration.testDeviceIds.insert(configuration.testDeviceIds.end(), testDeviceIds.begin(),
                                           testDeviceIds.end());
        adSdk->SetRequestConfiguration(configuration);
        RequestInterstitial();
    });
}

void InterstitialFlow::RequestInterstitial() {
    DestroyInterstitial();
    if (adSdk == nullptr || consentSdk == nullptr || !consentSdk->CanRequestAds()) {
        return;
    }
    // No retry on failure: the next load starts at the next AdClosed.
    adSdk->LoadInterstitial(
        interstitialAdUnitId, AdRequest{},
        [this](std::shared_ptr<InterstitialAd> ad, const std::optional<LoadAdError>& error) {
            OnInterstitialLoaded(std::move(ad), error);
        });
}

void InterstitialFlow::OnInterstitialLoaded(std::shared_ptr<InterstitialAd> ad,
                                            const std::optional<LoadAdError>& error) {
    if (ad == nullptr || error) {
        return;
    }
    // Loads can overlap (a show with nothing loaded starts another). The ad on screen stays
    // until it is closed; its close starts a fresh load, so a late arrival is released.
    if (showingAd) {
        ad->Destroy();
        return;
    }
    // Otherwise the load that completes last is kept; the one it replaces is released
    // rather than left loaded and listened to.
    DestroyInterstitial();
    interstitial = std::move(ad);
    adClosedListener_ = interstitial->AddClosedListener([this] { HandleOnAdClosed(); });
}

void InterstitialFlow::DestroyInterstitial() {
    if (interstitial == nullptr) {
        return;
    }
    interstitial->RemoveClosedListener(adClosedListener_);
    interstitial->Destroy();
    interstitial = nullptr;
}

// ---- Showing

engine::Task<void> InterstitialFlow::ShowInterstitial(bool go2menu) {
    this->go2menu = go2menu;
    closed_.emplace();
    auto closed = closed_->Wait();
    if (interstitial == nullptr || !interstitial->CanShowAd()) {
        AdClosed();
    } else {
        showingAd = true;
        interstitial->Show();
    }
    co_await std::move(closed);
}

void InterstitialFlow::HandleOnAdClosed() {
    AdClosed();
}

void InterstitialFlow::AdClosed() {
    showingAd = false;
    RequestInterstitial();
    // What follows the ad (the match or the top menu) is the waiting game's next step.
    if (closed_) {
        engine::Completion<> closed = std::move(*closed_);
        closed_.reset();
        closed.Succeed();
    }
}

}  // namespace bg
