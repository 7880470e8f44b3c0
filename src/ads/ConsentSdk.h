// The consent service the game talks to: it finds out whether the user must be asked for
// consent, asks when needed, says whether ads may be requested and whether the region
// requires a privacy-options entry point, and shows the privacy-options form.
//
// Every completion runs later on the main thread (from the frame loop), never inside the
// call that started it. Implementations: ConsentProvider (shipped), ScriptedConsentSdk (tests).
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace bg {

// An error from a consent operation; the text is the service's own.
struct FormError {
    std::string message;
};

// Whether the user must be offered a way to change the consent later.
enum class PrivacyOptionsRequirementStatus { Unknown, NotRequired, Required };

// Completion of a consent operation: an error, or none on success.
using FormErrorCallback = std::function<void(const std::optional<FormError>& error)>;

class ConsentSdk {
public:
    virtual ~ConsentSdk() = default;

    // Refreshes what the service knows about the user's consent (default request parameters).
    virtual void RequestConsentInfoUpdate(FormErrorCallback onDone) = 0;
    // Shows the consent form only when the service says the user must be asked.
    virtual void LoadAndShowConsentFormIfRequired(FormErrorCallback onDone) = 0;
    // Whether the current consent allows requesting ads.
    virtual bool CanRequestAds() const = 0;
    virtual PrivacyOptionsRequirementStatus GetPrivacyOptionsRequirementStatus() const = 0;
    // Shows the form in which the user changes the consent.
    virtual void ShowPrivacyOptionsForm(FormErrorCallback onDone) = 0;
};

}  // namespace bg
