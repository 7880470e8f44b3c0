/*
 * Opens the address its callback returns; without a callback, a press does nothing.
 */
#include "ads/PrivacyButton.h"

#include "engine/Scene.h"

namespace bg {

void PrivacyButton::ButtonPressed() {
    if (privacyPolicyAddress_) {
        GetScene().System().OpenUrl(privacyPolicyAddress_());
    }
}

}  // namespace bg
