// Test double of the consent service: records every request and keeps its completion until
// the test finishes it, so a test decides when and how each step of the consent flow ends.
#pragma once

#include <deque>
#include <optional>

#include "ads/ConsentSdk.h"

namespace bg {

class ScriptedConsentSdk : public ConsentSdk {
public:
    // The answers the fake gives; a test may change them at any time.
    bool canRequestAds = true;
    PrivacyOptionsRequirementStatus privacyOptionsStatus =
        PrivacyOptionsRequirementStatus::NotRequired;

    // How often each operation was started.
    int infoUpdateRequests = 0;
    int consentFormRequests = 0;
    int privacyOptionsFormRequests = 0;

    void RequestConsentInfoUpdate(FormErrorCallback onDone) override;
    void LoadAndShowConsentFormIfRequired(FormErrorCallback onDone) override;
    bool CanRequestAds() const override { return canRequestAds; }
    PrivacyOptionsRequirementStatus GetPrivacyOptionsRequirementStatus() const override {
        return privacyOptionsStatus;
    }
    void ShowPrivacyOptionsForm(FormErrorCallback onDone) override;

    // Completes the oldest pending request of each kind; returns false when none is pending.
    bool FinishInfoUpdate(const std::optional<FormError>& error = std::nullopt);
    bool FinishConsentForm(const std::optional<FormError>& error = std::nullopt);
    bool FinishPrivacyOptionsForm(const std::optional<FormError>& error = std::nullopt);

private:
    static bool FinishOldest(std::deque<FormErrorCallback>& pending,
                             const std::optional<FormError>& error);

    std::deque<FormErrorCallback> pendingInfoUpdates_;
    std::deque<FormErrorCallback> pendingConsentForms_;
    std::deque<FormErrorCallback> pendingPrivacyOptionsForms_;
};

}  // namespace bg
