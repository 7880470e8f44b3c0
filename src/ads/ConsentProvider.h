// The consent service shipped in this build. The user is asked once, on the first start,
// with our own consent form in the game's language; the choice is kept in the preference store
// under "AdConsent" (1 = ads allowed, 0 = no ads) and decides whether ads may be requested. Whether
// the user's region requires a privacy-options entry point is a setting; where it does, the
// privacy-options form lets the user change the choice at any time. Completions run in a
// later frame or when the user answers, always on the main thread; none runs once the
// provider is gone.
#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "ads/AdLanguage.h"
#include "ads/AdSettings.h"
#include "ads/ConsentSdk.h"
#include "ads/DeferredCalls.h"
#include "engine/Scene.h"

namespace bg {

class FullScreenPanel;

class ConsentProvider : public ConsentSdk {
public:
    static constexpr const char* kConsentKey = "AdConsent";

    ConsentProvider(engine::Scene& scene, const AdSettings& settings, AdLanguage language = {});
    ~ConsentProvider() override;
    ConsentProvider(const ConsentProvider&) = delete;
    ConsentProvider& operator=(const ConsentProvider&) = delete;

    void RequestConsentInfoUpdate(FormErrorCallback onDone) override;
    void LoadAndShowConsentFormIfRequired(FormErrorCallback onDone) override;
    bool CanRequestAds() const override;
    PrivacyOptionsRequirementStatus GetPrivacyOptionsRequirementStatus() const override;
    void ShowPrivacyOptionsForm(FormErrorCallback onDone) override;

private:
    bool HasChoice() const;
    void OpenForm(bool privacyOptions, FormErrorCallback onDone);
    void Finish(FormErrorCallback onDone, std::optional<FormError> error);

    engine::Scene& scene_;
    bool privacyOptionsRequired_;
    AdLanguage language_;
    bool infoUpdated_ = false;
    FullScreenPanel* form_ = nullptr;
    // Form answers hold a weak reference and are ignored once this is gone.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    DeferredCalls later_;
};

}  // namespace bg
