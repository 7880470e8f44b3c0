/*
 * Turns settings, language and service address into a wired set of ad services. The constructors
 * store the settings and language first and build the ad SDK and consent provider from those
 * copies. The member Install passes them to the static Install, which works with whichever SDKs it
 * is given and leaves their addresses in the flow, so they must stay alive while the flow is used.
 */
#include "ads/AdServices.h"

#include <string>
#include <utility>
#include <vector>

#include "ads/PrivacyButton.h"
#include "ads/PrivacyOptionsButton.h"
#include "engine/Button.h"
#include "engine/Log.h"

namespace bg {
namespace {

AdSettings SettingsFromEnvironment() {
    std::vector<std::string> rejected;
    AdSettings settings = AdSettings::FromEnvironment(&rejected);
    for (const std::string& name : rejected) {
        engine::Log::Error("Ignoring the environment setting " + name +
                           ": its value is not valid; the built-in value applies.");
    }
    return settings;
}

template <typename Pressable>
void Bind(engine::SceneObject& object, Pressable& component) {
    auto* button = object.GetComponent<engine::Button>();
    if (button == nullptr) {
        button = &object.AddComponent<engine::Button>();
    }
    // The listener holds the component by reference, so the component must live as long as the
    // button can be pressed.
    button->AddListener([&component] { component.ButtonPressed(); });
}

}  // namespace

AdServices::AdServices(engine::Scene& scene, AdLanguage language, std::string serviceAddress)
    : AdServices(scene, SettingsFromEnvironment(), std::move(language), std::move(serviceAddress)) {
}

// Members are built in the header's order: settings_ and language_ must stay declared above ads_
// and consent_, which read them here.
AdServices::AdServices(engine::Scene& scene, const AdSettings& settings, AdLanguage language,
                       std::string serviceAddress)
    : settings_(settings),
      language_(std::move(language)),
      serviceAddress_(std::move(serviceAddress)),
      ads_(scene, settings_, language_),
      consent_(scene, settings_, language_) {}

void AdServices::Install(engine::SceneObject& privacyButton,
                         engine::SceneObject& privacyOptionsButton) {
    // The address is worked out at each press, so a language changed after Install still selects
    // the matching page.
    Install(
        flow_, ads_, consent_, settings_,
        [this] { return settings_.PrivacyPolicyAddress(serviceAddress_, language_.Code()); },
        privacyButton, privacyOptionsButton);
}

void AdServices::Install(InterstitialFlow& flow, AdSdk& ads, ConsentSdk& consent,
                         const AdSettings& settings,
                         std::function<std::string()> privacyPolicyAddress,
                         engine::SceneObject& privacyButton,
                         engine::SceneObject& privacyOptionsButton) {
    flow.adSdk = &ads;
    flow.consentSdk = &consent;
    flow.interstitialAdUnitId = settings.interstitialAdUnitId;
    flow.testDeviceIds.assign(settings.testDeviceIds.begin(), settings.testDeviceIds.end());
    flow.privacyButton = &privacyButton;
    flow.privacyOptionsButton = &privacyOptionsButton;
    Bind(privacyButton, privacyButton.AddComponent<PrivacyButton>(std::move(privacyPolicyAddress)));
    Bind(privacyOptionsButton, privacyOptionsButton.AddComponent<PrivacyOptionsButton>(&consent));
}

}  // namespace bg
