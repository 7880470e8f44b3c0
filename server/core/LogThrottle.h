// Lets a warning that may repeat very fast (accept failures at the descriptor limit, one
// address over its connection quota) into the log at most once per interval, saying how
// many were held back in between. Real time: logs are read by people.
#pragma once

#include <chrono>
#include <cstdint>
#include <mutex>

namespace bg::server {

class LogThrottle {
public:
    explicit LogThrottle(std::chrono::steady_clock::duration interval) : interval_(interval) {}

    // Whether this one goes into the log; `suppressed` is then how many did not since.
    bool Allow(std::int64_t& suppressed) {
        std::lock_guard lock(mutex_);
        const auto now = std::chrono::steady_clock::now();
        if (written_ && now - last_ < interval_) {
            ++held_;
            return false;
        }
        written_ = true;
        last_ = now;
        suppressed = held_;
        held_ = 0;
        return true;
    }

private:
    const std::chrono::steady_clock::duration interval_;
    std::mutex mutex_;
    bool written_ = false;
    std::chrono::steady_clock::time_point last_;
    std::int64_t held_ = 0;
};

}  // namespace bg::server
