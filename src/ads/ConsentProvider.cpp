#include "ads/ConsentProvider.h"

#include <utility>

#include "ads/ProviderScreens.h"

namespace bg {
namespace {

constexpr int kAdsAllowed = 1;
constexpr int kNoAds = 0;

}  // namespace

ConsentProvider::ConsentProvider(engine::Scene& scene, const AdSettings& settings)
    : scene_(scene), privacyOptionsRequired_(settings.privacyOptionsRequired), later_(scene) {}

ConsentProvider::~ConsentProvider() = default;

void ConsentProvider::RequestConsentInfoUpdate(FormErrorCallback onDone) {
    // Everything the service needs is on the device; the update only marks it current.
    infoUpdated_ = true;
    Finish(std::move(onDone), std::nullopt);
}

void ConsentProvider::LoadAndShowConsentFormIfRequired(FormErrorCallback onDone) {
    if (!infoUpdated_) {
        Finish(std::move(onDone), FormError{"Consent information has not been requested."});
        return;
    }
    if (HasChoice()) {
        Finish(std::move(onDone), std::nullopt);
        return;
    }
    OpenForm(false, std::move(onDone));
}

bool ConsentProvider::CanRequestAds() const {
    return HasChoice() && scene_.Preferences().GetInt(kConsentKey, kNoAds) == kAdsAllowed;
}

PrivacyOptionsRequirementStatus ConsentProvider::GetPrivacyOptionsRequirementStatus() const {
    if (!infoUpdated_) {
        return PrivacyOptionsRequirementStatus::Unknown;
    }
    return privacyOptionsRequired_ ? PrivacyOptionsRequirementStatus::Required
                                   : PrivacyOptionsRequirementStatus::NotRequired;
}

void ConsentProvider::ShowPrivacyOptionsForm(FormErrorCallback onDone) {
    if (GetPrivacyOptionsRequirementStatus() != PrivacyOptionsRequirementStatus::Required) {
        Finish(std::move(onDone), FormError{"Privacy options are not required for this user."});
        return;
    }
    OpenForm(true, std::move(onDone));
}

bool ConsentProvider::HasChoice() const {
    return scene_.Preferences().HasKey(kConsentKey);
}

void ConsentProvider::OpenForm(bool privacyOptions, FormErrorCallback onDone) {
    if (form_ != nullptr) {
        Finish(std::move(onDone), FormError{"A consent form is already showing."});
        return;
    }
    ConsentFormTexts texts;
    if (privacyOptions) {
        texts.title = "Privacy options";
        texts.line1 = CanRequestAds() ? "You currently allow ads in this game."
                                      : "You currently allow no ads in this game.";
        texts.line2 = "Choose again; the new choice applies from the next ad on.";
    } else {
        texts.title = "Ads in this game";
        texts.line1 = "Short ads are shown before a match and on the way back to the menu.";
        texts.line2 = "Allow them? You can change this later in the privacy options.";
    }
    std::weak_ptr<bool> alive = alive_;
    form_ =
        &OpenConsentForm(scene_, texts, [this, alive, onDone = std::move(onDone)](bool allowAds) {
            if (alive.expired()) {
                return;
            }
            form_ = nullptr;
            scene_.Preferences().SetInt(kConsentKey, allowAds ? kAdsAllowed : kNoAds);
            scene_.Preferences().Save();
            if (onDone) {
                onDone(std::nullopt);
            }
        });
}

void ConsentProvider::Finish(FormErrorCallback onDone, std::optional<FormError> error) {
    if (onDone) {
        later_.After(0.0f,
                     [onDone = std::move(onDone), error = std::move(error)] { onDone(error); });
    }
}

}  // namespace bg
