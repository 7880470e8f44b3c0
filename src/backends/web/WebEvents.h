// WebEvents: the page's input and lifecycle as engine events. Taps come from touches (only
// the first finger counts; more fingers are ignored until it lifts) and from the left mouse
// button, in canvas pixels. Text comes from a hidden input element that carries the
// on-screen keyboard while a name field is edited (Backspace and Enter from it too); Escape
// from the page. Hiding the page pauses the game, showing it resumes, leaving it quits.
#pragma once

#include <emscripten/html5.h>

#include <deque>
#include <functional>

#include "engine/Scene.h"
#include "platform/EventSource.h"

namespace bg::platform::web {

class WebEvents : public EventSource {
public:
    // `canvasSelector` names the canvas ("#canvas"); the hidden input has id "keyboard".
    explicit WebEvents(const char* canvasSelector);
    ~WebEvents() override;
    WebEvents(const WebEvents&) = delete;
    WebEvents& operator=(const WebEvents&) = delete;

    bool NextEvent(Event& out) override;
    void Push(Event event) { queue_.push_back(std::move(event)); }

    // CSS pixels -> canvas pixels (the device pixel ratio the canvas was sized with).
    void SetPixelRatio(double ratio) { pixelRatio_ = ratio; }
    // Once a frame: shows the on-screen keyboard while a field of `scene` has the focus
    // and hides it when the editing ends.
    void FollowFocus(const engine::Scene& scene);
    // Runs after a pause or quit was queued: the page may get no further frame, so the
    // owner handles it at once.
    std::function<void()> onLifecycle;

private:
    static EM_BOOL Touch(int type, const EmscriptenTouchEvent* event, void* self);
    static EM_BOOL Mouse(int type, const EmscriptenMouseEvent* event, void* self);
    static EM_BOOL Key(int type, const EmscriptenKeyboardEvent* event, void* self);
    static EM_BOOL Visibility(int type, const EmscriptenVisibilityChangeEvent* event, void* self);
    void Pointer(Event::Type type, double cssX, double cssY);

    const char* canvas_;
    std::deque<Event> queue_;
    double pixelRatio_ = 1.0;
    long activeTouch_ = -1;  // identifier of the finger being followed, -1 for none
    bool keyboardShown_ = false;
};

}  // namespace bg::platform::web
