// A monotonic clock in seconds. The desktop loop reads it to learn each frame's duration;
// headless runs use a manual clock that only moves when told.
#pragma once

namespace bg::platform {

class Clock {
public:
    virtual ~Clock() = default;
    // Seconds since an arbitrary fixed start; never decreases.
    virtual double Now() const = 0;
};

}  // namespace bg::platform
