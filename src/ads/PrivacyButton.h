// The menu's privacy-policy button: opens the privacy-policy page in the device's browser.
// The scene builder binds ButtonPressed to the button on the same object.
#pragma once

#include <string>
#include <utility>

#include "engine/Component.h"

namespace bg {

class PrivacyButton : public engine::Component {
public:
    explicit PrivacyButton(std::string privacyPolicyUrl)
        : privacyPolicyUrl_(std::move(privacyPolicyUrl)) {}

    void ButtonPressed();

private:
    std::string privacyPolicyUrl_;
};

}  // namespace bg
