// The menu's privacy-policy button: opens the privacy-policy page in the device's browser.
// The address is asked for on every press (it carries the language the game shows, which is
// chosen after the button is made). The scene builder binds ButtonPressed to the button on
// the same object.
#pragma once

#include <functional>
#include <string>
#include <utility>

#include "engine/Component.h"

namespace bg {

class PrivacyButton : public engine::Component {
public:
    explicit PrivacyButton(std::function<std::string()> privacyPolicyAddress)
        : privacyPolicyAddress_(std::move(privacyPolicyAddress)) {}

    void ButtonPressed();

private:
    std::function<std::string()> privacyPolicyAddress_;
};

}  // namespace bg
