// A clock that moves only when told: time-based behaviour in tests runs frame by frame.
#pragma once

#include "platform/Clock.h"

namespace bg::platform {

class ManualClock : public Clock {
public:
    double Now() const override { return now_; }
    void Advance(double seconds) { now_ += seconds; }

private:
    double now_ = 0.0;
};

}  // namespace bg::platform
