/*
 * Builds events and appends them to one queue, from which NextEvent takes the oldest first; the
 * Push methods handle nothing themselves, so events wait until a reader drains the queue.
 */
#include "backends/headless/ScriptedEvents.h"

#include <utility>

namespace bg::platform {

bool ScriptedEvents::NextEvent(Event& out) {
    if (queue_.empty()) {
        // `out` is left as it was when the queue is empty.
        return false;
    }
    out = std::move(queue_.front());
    queue_.pop_front();
    return true;
}

void ScriptedEvents::PushTap(float x, float y) {
    Event down;
    down.type = Event::Type::PointerDown;
    down.x = x;
    down.y = y;
    // Copying the press gives the release the same point; both are queued together, so one drain
    // can read them.
    Event up = down;
    up.type = Event::Type::PointerUp;
    Push(down);
    Push(up);
}

void ScriptedEvents::PushPointer(Event::Type type, float x, float y) {
    Event event;
    event.type = type;
    event.x = x;
    event.y = y;
    Push(event);
}

void ScriptedEvents::PushText(const std::string& text) {
    Event event;
    event.type = Event::Type::TextTyped;
    event.text = text;
    Push(std::move(event));
}

void ScriptedEvents::PushKey(Key key) {
    Event event;
    event.type = Event::Type::KeyPressed;
    event.key = key;
    Push(event);
}

void ScriptedEvents::PushLifecycle(Event::Type type) {
    Event event;
    event.type = type;
    Push(event);
}

}  // namespace bg::platform
