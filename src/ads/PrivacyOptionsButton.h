// The menu's privacy-options button: shows the consent service's privacy-options form. Hides
// its own object when created; the consent flow at start-up and each return to the top menu
// show it exactly when the consent service requires privacy options, and every match start
// hides it. The scene builder binds ButtonPressed to the button on the same object.
#pragma once

#include "ads/ConsentSdk.h"
#include "engine/Component.h"

namespace bg {

class PrivacyOptionsButton : public engine::Component {
public:
    // `consent` may be null (no consent service): pressing then logs the error line.
    explicit PrivacyOptionsButton(ConsentSdk* consent) : consent_(consent) {}

    void Awake() override;
    void ButtonPressed();

private:
    ConsentSdk* consent_;
};

}  // namespace bg
