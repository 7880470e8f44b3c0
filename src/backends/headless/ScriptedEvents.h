// An event queue that tests and automation fill; the frame loop drains it.
#pragma once

#include <deque>
#include <string>

#include "platform/EventSource.h"

namespace bg::platform {

class ScriptedEvents : public EventSource {
public:
    bool NextEvent(Event& out) override;
    void Push(Event event) { queue_.push_back(std::move(event)); }
    void PushTap(float x, float y);
    void PushPointer(Event::Type type, float x, float y);
    void PushText(const std::string& text);
    void PushKey(Key key);
    void PushLifecycle(Event::Type type);
    bool Empty() const { return queue_.empty(); }

private:
    std::deque<Event> queue_;
};

}  // namespace bg::platform
