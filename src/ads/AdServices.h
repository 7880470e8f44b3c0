// The advertising and consent services of one run of the game: the settings (build values
// with environment overrides), the house-ad SDK and the consent provider, both speaking the
// game's language, and the interstitial flow over them (the game's ad breaks). Install
// hands the SDKs to the flow and puts the two privacy buttons on the menu's button objects.
// Keep it alive as long as the scene.
#pragma once

#include <functional>
#include <string>

#include "ads/AdLanguage.h"
#include "ads/AdSettings.h"
#include "ads/ConsentProvider.h"
#include "ads/HouseAdSdk.h"
#include "ads/InterstitialFlow.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"

namespace bg {

class AdServices {
public:
    // Reads the settings from the build and the environment; overrides that do not parse are
    // named in the log and ignored. `serviceAddress` is the online service's, whose
    // /privacy page the privacy button opens unless the settings name another.
    AdServices(engine::Scene& scene, AdLanguage language, std::string serviceAddress);
    AdServices(engine::Scene& scene, const AdSettings& settings, AdLanguage language,
               std::string serviceAddress);

    // Gives the flow the two SDKs, the ad settings and the privacy-options button, and adds
    // PrivacyButton and PrivacyOptionsButton to the two objects, each bound to the Button the
    // object carries.
    void Install(engine::SceneObject& privacyButton, engine::SceneObject& privacyOptionsButton);
    InterstitialFlow& Flow() { return flow_; }
    // The same with any two SDKs (tests pass the scripted ones); the privacy button opens
    // what `privacyPolicyAddress` answers when it is pressed.
    static void Install(InterstitialFlow& flow, AdSdk& ads, ConsentSdk& consent,
                        const AdSettings& settings,
                        std::function<std::string()> privacyPolicyAddress,
                        engine::SceneObject& privacyButton,
                        engine::SceneObject& privacyOptionsButton);

private:
    AdSettings settings_;
    AdLanguage language_;
    std::string serviceAddress_;
    HouseAdSdk ads_;
    ConsentProvider consent_;
    InterstitialFlow flow_;
};

}  // namespace bg
