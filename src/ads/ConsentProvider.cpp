/*
 * Answers consent questions from one choice kept in the scene's preferences.
 * RequestConsentInfoUpdate comes first: before it, both form calls end in an error, though
 * CanRequestAds already reads a stored choice. Both forms go through OpenForm, which shows one at
 * a time. Outcomes known at once go through Finish, while a form's result is reported directly by
 * its handlers.
 */
#include "ads/ConsentProvider.h"

#include <utility>

#include "ads/ProviderScreens.h"

namespace bg {
namespace {

// These numbers are saved in the preferences, so changing them would misread choices already
// stored.
constexpr int kAdsAllowed = 1;
constexpr int kNoAds = 0;

}  // namespace

ConsentProvider::ConsentProvider(engine::Scene& scene, const AdSettings& settings,
                                 AdLanguage language)
    : scene_(scene),
      privacyOptionsRequired_(settings.privacyOptionsRequired),
      language_(std::move(language)),
      later_(scene) {}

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
    // A stored refusal counts as a choice too: with 0 saved, this completes without an error while
    // CanRequestAds stays false.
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
    // Unknown is turned away here as well, so a call before the info update gets this same error.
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
    const auto text = [this](const char* key) { return language_.Text(key); };
    const ConsentFormTexts texts =
        privacyOptions
            ? ConsentFormTexts{text(kPrivacyOptionsKey),
                               text(CanRequestAds() ? kAdsAllowedNowKey : kNoAdsNowKey),
                               text(kChooseAgainKey),
                               text(kAllowAdsKey),
                               text(kNoAdsKey),
                               text(kCloseKey)}
            : ConsentFormTexts{
                  text(kAdsInThisGameKey), text(kAdsBeforeAMatchKey), text(kAllowAdsQuestionKey),
                  text(kAllowAdsKey),      text(kNoAdsKey),           ""};
    // The handlers check this weak pointer before touching the provider; once it has expired they
    // return without running the caller's callback.
    std::weak_ptr<bool> alive = alive_;
    auto done = std::make_shared<FormErrorCallback>(std::move(onDone));
    auto choose = [this, alive, done](bool allowAds) {
        if (alive.expired()) {
            return;
        }
        // Clearing form_ and saving the choice come before the callback, which may then open
        // another form or ask CanRequestAds and get the new answer.
        form_ = nullptr;
        scene_.Preferences().SetInt(kConsentKey, allowAds ? kAdsAllowed : kNoAds);
        scene_.Preferences().Save();
        if (*done) {
            (*done)(std::nullopt);
        }
    };
    // The privacy options may be closed as they are; the first choice must be made.
    std::function<void()> close;
    if (privacyOptions) {
        // Closing writes nothing, so the earlier choice stands, and the caller still gets a
        // completion without an error.
        close = [this, alive, done] {
            if (alive.expired()) {
                return;
            }
            form_ = nullptr;
            if (*done) {
                (*done)(std::nullopt);
            }
        };
    }
    form_ = &OpenConsentForm(scene_, texts, choose, close);
}

void ConsentProvider::Finish(FormErrorCallback onDone, std::optional<FormError> error) {
    if (onDone) {
        // The callback and error are moved into the task because both parameters are gone once
        // Finish returns.
        later_.After(0.0f,
                     [onDone = std::move(onDone), error = std::move(error)] { onDone(error); });
    }
}

}  // namespace bg
