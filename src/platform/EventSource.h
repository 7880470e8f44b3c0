// Where the frame loop gets its events from. The desktop backend fills it from the window's
// callbacks; the headless backend from a script that tests push into.
#pragma once

#include "platform/Event.h"

namespace bg::platform {

class EventSource {
public:
    virtual ~EventSource() = default;
    // Moves the oldest pending event into `out`; false when there is none. Never blocks.
    virtual bool NextEvent(Event& out) = 0;
};

}  // namespace bg::platform
