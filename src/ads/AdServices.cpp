#include "ads/AdServices.h"

#include <string>
#include <vector>

#include "ads/InterstitialFlow.h"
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
    button->AddListener([&component] { component.ButtonPressed(); });
}

}  // namespace

AdServices::AdServices(engine::Scene& scene) : AdServices(scene, SettingsFromEnvironment()) {}

AdServices::AdServices(engine::Scene& scene, const AdSettings& settings)
    : settings_(settings), ads_(scene, settings_), consent_(scene, settings_) {}

void AdServices::Install(InterstitialFlow& flow, engine::SceneObject& privacyButton,
                         engine::SceneObject& privacyOptionsButton) {
    Install(flow, ads_, consent_, settings_, privacyButton, privacyOptionsButton);
}

void AdServices::Install(InterstitialFlow& flow, AdSdk& ads, ConsentSdk& consent,
                         const AdSettings& settings, engine::SceneObject& privacyButton,
                         engine::SceneObject& privacyOptionsButton) {
    flow.adSdk = &ads;
    flow.consentSdk = &consent;
    flow.interstitialAdUnitId = settings.interstitialAdUnitId;
    flow.testDeviceIds.assign(settings.testDeviceIds.begin(), settings.testDeviceIds.end());
    flow.privacyOptionsButton = &privacyOptionsButton;
    Bind(privacyButton, privacyButton.AddComponent<PrivacyButton>(settings.privacyPolicyUrl));
    Bind(privacyOptionsButton, privacyOptionsButton.AddComponent<PrivacyOptionsButton>(&consent));
}

}  // namespace bg
