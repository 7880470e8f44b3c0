// Escape as the back button.
#include "platform/desktop/BackKeyFilter.h"

#include "engine/Button.h"

namespace bg::platform::desktop {

bool BackKeyFilter::ReachesBackButton() const {
    if (!backButton_->IsShown() || backButton_->Rect() == nullptr) {
        return false;
    }
    // Only when a tap on the button would reach it: a full-screen layer above it (an ad, a
    // consent form) takes the back key away, as it takes the taps.
    const engine::Vec2 centre = scene_->Canvas().ScreenRectOf(*backButton_).Center();
    for (const engine::SceneObject* hit = scene_->HitTestUi(centre); hit != nullptr;
         hit = hit->Parent()) {
        if (hit == backButton_) {
            return true;
        }
    }
    return false;
}

bool BackKeyFilter::NextEvent(Event& out) {
    while (source_.NextEvent(out)) {
        const bool escape = out.type == Event::Type::KeyPressed && out.key == Key::Escape;
        if (!escape || scene_ == nullptr || scene_->FocusedInput() != nullptr ||
            backButton_ == nullptr) {
            return true;
        }
        if (ReachesBackButton()) {
            if (auto* button = backButton_->GetComponent<engine::Button>()) {
                button->Press();
            }
        }
    }
    return false;
}

}  // namespace bg::platform::desktop
