// Escape as the back button.
#include "backends/desktop/BackKeyFilter.h"

#include "engine/Button.h"
#include "engine/InputField.h"

namespace bg::platform::desktop {

namespace {

// The shown back-key button at or under `object` that a tap at its centre reaches.
engine::Button* ReachableBackButton(const engine::Scene& scene, engine::SceneObject& object) {
    // A hidden object ends the search for its whole subtree, so a button below it is passed over
    // whatever its own state.
    if (!object.IsShown()) {
        return nullptr;
    }
    engine::Button* button = object.GetComponent<engine::Button>();
    if (button != nullptr && button->answersBackKey && button->IsActive() &&
        object.Rect() != nullptr) {
        const engine::Vec2 centre = scene.Canvas().ScreenRectOf(object).Center();
        // The topmost hit may be a label or picture inside the button, so the walk climbs from it
        // towards the root. A hit in a covering layer never meets this object on the way up, and
        // the button does not count as reachable.
        for (const engine::SceneObject* hit = scene.HitTestUi(centre); hit != nullptr;
             hit = hit->Parent()) {
            if (hit == &object) {
                return button;
            }
        }
    }
    // Depth first in child order, so an object's own button wins over those below it.
    for (engine::SceneObject* child : object.Children()) {
        if (engine::Button* found = ReachableBackButton(scene, *child)) {
            return found;
        }
    }
    return nullptr;
}

}  // namespace

// Presses one button at most: the first found, taking the roots in order. With none found nothing
// happens, and NextEvent still swallows the key.
void BackKeyFilter::PressBackButton() const {
    for (engine::SceneObject* root : scene_->Roots()) {
        if (engine::Button* button = ReachableBackButton(*scene_, *root)) {
            button->Press();
            return;
        }
    }
}

bool BackKeyFilter::PressFieldsBackButton() const {
    // The caller has checked that a field is focused; the pointer is used here without a test.
    engine::InputField* field = scene_->FocusedInput();
    engine::Button* button = ReachableBackButton(*scene_, field->Object());
    if (button == nullptr) {
        return false;
    }
    button->Press();
    return true;
}

bool BackKeyFilter::NextEvent(Event& out) {
    // A swallowed Escape makes the loop fetch the next event at once, so false still means that
    // the source is empty.
    while (source_.NextEvent(out)) {
        const bool escape = out.type == Event::Type::KeyPressed && out.key == Key::Escape;
        if (!escape || scene_ == nullptr) {
            return true;
        }
        if (scene_->FocusedInput() == nullptr) {
            PressBackButton();
        } else if (!PressFieldsBackButton()) {
            return true;
        }
    }
    return false;
}

}  // namespace bg::platform::desktop
