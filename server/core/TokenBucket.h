// One token bucket on the server clock: holds at most `capacity` units, refills at
// `perSecond` units a second and starts full. Not locked: its owner serialises the calls.
#pragma once

#include <cstdint>

namespace bg::server {

class TokenBucket {
public:
    TokenBucket(double capacity, double perSecond, std::int64_t nowMs)
        : capacity_(capacity), perSecond_(perSecond), units_(capacity), updatedMs_(nowMs) {}

    // Takes one unit; false (and nothing taken) when there is none.
    bool Take(std::int64_t nowMs);
    // Seconds until a unit is there again (0 when there is one now).
    double SecondsUntilUnit(std::int64_t nowMs) const;
    bool Full(std::int64_t nowMs) const { return Units(nowMs) >= capacity_; }

private:
    double Units(std::int64_t nowMs) const;

    double capacity_;
    double perSecond_;
    double units_;
    std::int64_t updatedMs_;
};

}  // namespace bg::server
