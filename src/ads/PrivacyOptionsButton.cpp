/*
 * Passes a press on to the consent service, and logs an error if there is no service or the form
 * reports one.
 */
#include "ads/PrivacyOptionsButton.h"

#include <string>

#include "engine/Log.h"
#include "engine/SceneObject.h"

namespace bg {
namespace {

void LogFormError(const std::string& message) {
    engine::Log::Error("Error showing privacy options form with error: " + message);
}

}  // namespace

void PrivacyOptionsButton::Awake() {
    Object().SetActive(false);
}

void PrivacyOptionsButton::ButtonPressed() {
    engine::Log::Info("Showing privacy options form.");
    if (consent_ == nullptr) {
        LogFormError("no consent service.");
        return;
    }
    // The callback captures nothing, so it does not depend on the button still existing when it
    // runs.
    consent_->ShowPrivacyOptionsForm([](const std::optional<FormError>& error) {
        if (error) {
            LogFormError(error->message);
        }
    });
}

}  // namespace bg
