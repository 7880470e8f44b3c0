// Escape as the back button.
#include "platform/desktop/BackKeyFilter.h"

#include "engine/Button.h"

namespace bg::platform::desktop {

bool BackKeyFilter::NextEvent(Event& out) {
    while (source_.NextEvent(out)) {
        const bool escape = out.type == Event::Type::KeyPressed && out.key == Key::Escape;
        if (!escape || scene_ == nullptr || scene_->FocusedInput() != nullptr ||
            backButton_ == nullptr) {
            return true;
        }
        if (backButton_->IsShown()) {
            if (auto* button = backButton_->GetComponent<engine::Button>()) {
                button->Press();
            }
        }
    }
    return false;
}

}  // namespace bg::platform::desktop
