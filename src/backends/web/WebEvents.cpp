/*
 * Turns browser callbacks for touches, mouse, keys, visibility and page exit into engine events on
 * one queue, which NextEvent empties in arrival order. Canvas, window and visibility callbacks
 * come through Emscripten's html5 API with the WebEvents object as user data; the hidden input and
 * pagehide are wired in JavaScript and pass the same pointer to the exported bg_web_ functions.
 * FollowFocus sets the flag that decides whether Escape is taken from the window or from the
 * hidden input.
 */
#include "backends/web/WebEvents.h"

#include <emscripten.h>

#include <cstring>
#include <string>

namespace bg::platform::web {

namespace {

// The hidden input gives typed text, Backspace and Enter; its value is emptied after each
// input so that every keystroke arrives as new text. Leaving the page quits (pagehide is
// the one event mobile browsers send reliably). The listeners hand `events` back to the
// C functions below and are removed again with RemovePageListeners.
// clang-format off
EM_JS(void, InstallPageListeners, (WebEvents* events), {
    const input = document.getElementById("keyboard");
    const listeners = { input, pagehide: () => _bg_web_quit(events) };
    if (input) {
        listeners.onInput = () => {
            const text = input.value;
            input.value = "";
            if (text.length > 0) {
                // lengthBytesUTF8 leaves out the terminating zero, hence the extra byte: "é" is
                // two bytes and gets a buffer of three.
                const size = lengthBytesUTF8(text) + 1;
                const buffer = _malloc(size);
                stringToUTF8(text, buffer, size);
                _bg_web_text(events, buffer);
                _free(buffer);
            }
        };
        // The codes 1, 2 and 3 are the ones bg_web_key decodes. Other keys keep their default
        // action, so their characters reach onInput as text.
        listeners.onKeyDown = event => {
            if (event.key === "Backspace") { _bg_web_key(events, 1); event.preventDefault(); }
            else if (event.key === "Enter") { _bg_web_key(events, 2); event.preventDefault(); }
            else if (event.key === "Escape") { _bg_web_key(events, 3); event.preventDefault(); }
        };
        input.addEventListener("input", listeners.onInput);
        input.addEventListener("keydown", listeners.onKeyDown);
    }
    window.addEventListener("pagehide", listeners.pagehide);
    Module.bgPageListeners = Module.bgPageListeners || new Map();
    Module.bgPageListeners.set(events, listeners);
});
// clang-format on

// clang-format off
EM_JS(void, RemovePageListeners, (WebEvents* events), {
    const listeners = Module.bgPageListeners && Module.bgPageListeners.get(events);
    if (!listeners) return;
    if (listeners.input) {
        // removeEventListener matches on the function object, which is why the closures were kept
        // in the map under the `events` pointer.
        listeners.input.removeEventListener("input", listeners.onInput);
        listeners.input.removeEventListener("keydown", listeners.onKeyDown);
    }
    window.removeEventListener("pagehide", listeners.pagehide);
    Module.bgPageListeners.delete(events);
});
// clang-format on

// clang-format off
EM_JS(void, ShowKeyboard, (int shown), {
    const input = document.getElementById("keyboard");
    if (!input) return;
    if (shown) { input.value = ""; input.focus({ preventScroll: true }); }
    else { input.blur(); }
});
// clang-format on

}  // namespace

extern "C" {
EMSCRIPTEN_KEEPALIVE void bg_web_text(WebEvents* events, const char* text) {
    Event event;
    event.type = Event::Type::TextTyped;
    event.text = text;
    events->Push(std::move(event));
}
// Any code other than 1 or 2 becomes Escape.
EMSCRIPTEN_KEEPALIVE void bg_web_key(WebEvents* events, int key) {
    Event event;
    event.type = Event::Type::KeyPressed;
    event.key = key == 1 ? Key::Backspace : key == 2 ? Key::Enter : Key::Escape;
    events->Push(std::move(event));
}
EMSCRIPTEN_KEEPALIVE void bg_web_quit(WebEvents* events) {
    Event event;
    event.type = Event::Type::QuitRequested;
    events->Push(std::move(event));
    if (events->onLifecycle) {
        events->onLifecycle();
    }
}
}

// The callbacks keep `this`, and the selector is stored as a bare pointer: the object must stay at
// its address and the string must outlive it.
WebEvents::WebEvents(const char* canvasSelector) : canvas_(canvasSelector) {
    emscripten_set_touchstart_callback(canvas_, this, EM_TRUE, &WebEvents::Touch);
    emscripten_set_touchmove_callback(canvas_, this, EM_TRUE, &WebEvents::Touch);
    emscripten_set_touchend_callback(canvas_, this, EM_TRUE, &WebEvents::Touch);
    emscripten_set_touchcancel_callback(canvas_, this, EM_TRUE, &WebEvents::Touch);
    emscripten_set_mousedown_callback(canvas_, this, EM_TRUE, &WebEvents::Mouse);
    emscripten_set_mouseup_callback(canvas_, this, EM_TRUE, &WebEvents::Mouse);
    emscripten_set_mousemove_callback(canvas_, this, EM_TRUE, &WebEvents::Mouse);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &WebEvents::Key);
    emscripten_set_visibilitychange_callback(this, EM_TRUE, &WebEvents::Visibility);
    InstallPageListeners(this);
}

WebEvents::~WebEvents() {
    // This drops every listener registered through html5.h in the whole program, not just this
    // object's. The page listeners were added in JavaScript, outside that registry, so they need
    // their own removal.
    emscripten_html5_remove_all_event_listeners();
    RemovePageListeners(this);
}

bool WebEvents::NextEvent(Event& out) {
    if (queue_.empty()) {
        return false;
    }
    out = std::move(queue_.front());
    queue_.pop_front();
    return true;
}

// Scales by the ratio in force when the event arrives: at ratio 2, CSS (100, 50) is queued as
// (200, 100).
void WebEvents::Pointer(Event::Type type, double cssX, double cssY) {
    Event event;
    event.type = type;
    event.x = static_cast<float>(cssX * pixelRatio_);
    event.y = static_cast<float>(cssY * pixelRatio_);
    queue_.push_back(std::move(event));
}

// The list also holds fingers that did not change, so those are skipped. Only a touch start can
// claim activeTouch_: if finger 0 lifts while finger 1 is still down, finger 1 does not take over
// and has to touch again.
EM_BOOL WebEvents::Touch(int type, const EmscriptenTouchEvent* event, void* self) {
    auto& events = *static_cast<WebEvents*>(self);
    for (int i = 0; i < event->numTouches; ++i) {
        const EmscriptenTouchPoint& touch = event->touches[i];
        if (!touch.isChanged) {
            continue;
        }
        if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
            if (events.activeTouch_ < 0) {
                events.activeTouch_ = touch.identifier;
                events.Pointer(Event::Type::PointerDown, touch.targetX, touch.targetY);
            }
        } else if (touch.identifier == events.activeTouch_ && type == EMSCRIPTEN_EVENT_TOUCHMOVE) {
            events.Pointer(Event::Type::PointerMoved, touch.targetX, touch.targetY);
        } else if (touch.identifier == events.activeTouch_) {
            events.activeTouch_ = -1;
            // A cancelled touch ends outside the page, so it taps nothing.
            if (type == EMSCRIPTEN_EVENT_TOUCHCANCEL) {
                // The release is still sent, so the press ends, but at a point far off the canvas
                // at any usual pixel ratio.
                events.Pointer(Event::Type::PointerUp, -1.0e6, -1.0e6);
            } else {
                events.Pointer(Event::Type::PointerUp, touch.targetX, touch.targetY);
            }
        }
    }
    return EM_TRUE;  // no scrolling, zooming or emulated mouse events
}

EM_BOOL WebEvents::Mouse(int type, const EmscriptenMouseEvent* event, void* self) {
    auto& events = *static_cast<WebEvents*>(self);
    // Moves are judged by `buttons`, the mask of held buttons, since `button` names the one that
    // changed and says nothing useful for a move. A mask of 2 (right button only) is ignored; 3
    // (left and right) counts as a drag.
    if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) {
        // Only a drag: the main button held.
        if ((event->buttons & 1) == 0) {
            return EM_FALSE;
        }
        events.Pointer(Event::Type::PointerMoved, event->targetX, event->targetY);
        return EM_TRUE;
    }
    if (event->button != 0) {
        return EM_FALSE;
    }
    events.Pointer(
        type == EMSCRIPTEN_EVENT_MOUSEDOWN ? Event::Type::PointerDown : Event::Type::PointerUp,
        event->targetX, event->targetY);
    return EM_TRUE;
}

EM_BOOL WebEvents::Key(int, const EmscriptenKeyboardEvent* event, void* self) {
    // Keys typed into the hidden input arrive through its own listener.
    auto* events = static_cast<WebEvents*>(self);
    // The window listener captures, so it sees a key before the hidden input does. Standing aside
    // while the keyboard is shown keeps one Escape from being queued twice.
    if (events->keyboardShown_ || std::strcmp(event->key, "Escape") != 0) {
        return EM_FALSE;
    }
    bg_web_key(events, 3);
    return EM_TRUE;
}

EM_BOOL WebEvents::Visibility(int, const EmscriptenVisibilityChangeEvent* event, void* self) {
    Event lifecycle;
    lifecycle.type = event->hidden ? Event::Type::Paused : Event::Type::Resumed;
    auto& events = *static_cast<WebEvents*>(self);
    events.Push(std::move(lifecycle));
    // The pause is already queued here, so the frame run by onLifecycle can pick it up. A resume
    // waits for the next regular frame.
    if (event->hidden && events.onLifecycle) {
        events.onLifecycle();
    }
    return EM_FALSE;
}

void WebEvents::FollowFocus(const engine::Scene& scene) {
    const bool editing = scene.FocusedInput() != nullptr;
    // Acts only on a change: ShowKeyboard empties the input and moves the focus, which must not
    // happen on every frame of an edit.
    if (editing != keyboardShown_) {
        keyboardShown_ = editing;
        ShowKeyboard(editing ? 1 : 0);
    }
}

}  // namespace bg::platform::web
