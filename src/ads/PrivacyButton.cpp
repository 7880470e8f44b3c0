#include "ads/PrivacyButton.h"

#include "engine/Scene.h"

namespace bg {

void PrivacyButton::ButtonPressed() {
    GetScene().System().OpenUrl(privacyPolicyUrl_);
}

}  // namespace bg
