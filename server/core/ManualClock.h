// A clock that moves only when told to: the server's --test-clock and unit tests.
#pragma once

#include <atomic>

#include "server/core/Clock.h"

namespace bg::server {

class ManualClock : public Clock {
public:
    explicit ManualClock(std::int64_t startMs) : nowMs_(startMs) {}
    std::int64_t NowMs() const override { return nowMs_.load(); }
    void AdvanceMs(std::int64_t ms) { nowMs_.fetch_add(ms); }

private:
    std::atomic<std::int64_t> nowMs_;
};

}  // namespace bg::server
