// The advertising members of MyNetworkManager: consent at start-up, loading, showing and
// releasing interstitials, and what follows an interstitial (the match starts or the top
// menu returns). A failure of either SDK is logged at most; it never keeps a match from
// starting or the menu from returning. Every SDK completion arrives on the main thread.
#include <utility>

#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "game/Game.h"
#include "online/MyNetworkManager.h"

namespace bg {
namespace {

void Show(engine::SceneObject* object, bool shown) {
    if (object != nullptr) {
        object->SetActive(shown);
    }
}

}  // namespace

void MyNetworkManager::RequestAdConsent() {
    if (consentSdk == nullptr) {
        return;
    }
    consentSdk->RequestConsentInfoUpdate(
        [this](const std::optional<FormError>& error) { OnConsentInfoUpdated(error); });
}

void MyNetworkManager::OnConsentInfoUpdated(const std::optional<FormError>& error) {
    if (error) {
        engine::Log::Error(error->message);
        return;
    }
    consentSdk->LoadAndShowConsentFormIfRequired(
        [this](const std::optional<FormError>& formError) { OnConsentFormDone(formError); });
}

void MyNetworkManager::OnConsentFormDone(const std::optional<FormError>& formError) {
    if (formError) {
        engine::Log::Error(formError->message);
        return;
    }
    if (consentSdk->CanRequestAds()) {
        InitializeAds();
    }
    ShowPrivacyOptionsButtonIfRequired();
}

void MyNetworkManager::InitializeAds() {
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

void MyNetworkManager::RequestInterstitial() {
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

void MyNetworkManager::OnInterstitialLoaded(std::shared_ptr<InterstitialAd> ad,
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

void MyNetworkManager::DestroyInterstitial() {
    if (interstitial == nullptr) {
        return;
    }
    interstitial->RemoveClosedListener(adClosedListener_);
    interstitial->Destroy();
    interstitial = nullptr;
}

void MyNetworkManager::ShowInterstitial(bool go2menu) {
    this->go2menu = go2menu;
    if (interstitial == nullptr || !interstitial->CanShowAd()) {
        AdClosed();
        return;
    }
    showingAd = true;
    interstitial->Show();
}

void MyNetworkManager::HandleOnAdClosed() {
    AdClosed();
}

void MyNetworkManager::AdClosed() {
    showingAd = false;
    RequestInterstitial();
    if (gameScript == nullptr) {
        return;
    }
    if (!go2menu) {
        gameScript->StartGame();
        return;
    }
    for (int i = 0; i < 3; ++i) {
        Show(gameScript->optionButtons[i], true);
    }
    Show(gameScript->privacyButton, true);
    ShowPrivacyOptionsButtonIfRequired();
    if (gameScript->audioButton != nullptr) {
        gameScript->audioButton->Object().SetActive(true);
    }
}

void MyNetworkManager::ShowPrivacyOptionsButtonIfRequired() {
    const bool required =
        consentSdk != nullptr && consentSdk->GetPrivacyOptionsRequirementStatus() ==
                                     PrivacyOptionsRequirementStatus::Required;
    if (gameScript != nullptr) {
        Show(gameScript->privacyOptionsButton, required);
    }
}

}  // namespace bg
