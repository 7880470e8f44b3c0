// BackKeyFilter: passes the window's events on to the engine, except that Escape, while no
// input field has the focus, presses the scene's back button instead: the first shown button
// that answers the back key and that a tap at its centre would reach (so a full-screen layer
// such as an ad takes the key from the game's back button, as it takes the taps, and hands it
// to its own close button). With a field focused, Escape presses a back-key button of the
// field's own (the close key of a keypad hanging from it), else goes on and ends the editing.
#pragma once

#include "engine/Scene.h"
#include "platform/EventSource.h"

namespace bg::platform::desktop {

class BackKeyFilter : public EventSource {
public:
    explicit BackKeyFilter(EventSource& source) : source_(source) {}

    // The scene whose focused input field decides; events pass untouched until it is set.
    void SetScene(engine::Scene* scene) { scene_ = scene; }
    bool NextEvent(Event& out) override;

private:
    void PressBackButton() const;
    // Presses a reachable back-key button under the focused field; false when it has none.
    bool PressFieldsBackButton() const;

    EventSource& source_;
    engine::Scene* scene_ = nullptr;
};

}  // namespace bg::platform::desktop
