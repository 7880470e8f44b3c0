// BackKeyFilter: passes the window's events on to the engine, except that Escape, while no
// input field has the focus, presses the on-screen back button instead when a tap on the
// button would reach it (set, shown and not covered by another layer such as an ad). With
// a field focused, Escape goes on and ends the editing as usual.
#pragma once

#include "engine/Scene.h"
#include "platform/EventSource.h"

namespace bg::platform::desktop {

class BackKeyFilter : public EventSource {
public:
    explicit BackKeyFilter(EventSource& source) : source_(source) {}

    // The scene whose focused input field decides; events pass untouched until it is set.
    void SetScene(engine::Scene* scene) { scene_ = scene; }
    void SetBackButton(engine::SceneObject* button) { backButton_ = button; }
    bool NextEvent(Event& out) override;

private:
    bool ReachesBackButton() const;

    EventSource& source_;
    engine::Scene* scene_ = nullptr;
    engine::SceneObject* backButton_ = nullptr;
};

}  // namespace bg::platform::desktop
