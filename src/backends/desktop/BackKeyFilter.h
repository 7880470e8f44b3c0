// BackKeyFilter: passes the window's events on to the engine, except that Escape, while no
// input field has the focus, presses the scene's back button instead: the first shown button
// that answers the back key and that a tap at its centre would reach (so a full-screen layer
// such as an ad takes the key from the game's back button, as it takes the taps, and hands it
// to its own close button). With a field focused, Escape goes on and ends the editing.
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

    EventSource& source_;
    engine::Scene* scene_ = nullptr;
};

}  // namespace bg::platform::desktop
