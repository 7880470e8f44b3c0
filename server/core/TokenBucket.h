// One token bucket on the server clock, for a single owner (a connection): holds at most
// `capacity` units, refills at `perSecond` units a second and starts full. Not locked: its
// owner serialises the calls. (RateLimiter keeps many buckets by key, shared by threads.)
#pragma once

#include <cstdint>

namespace bg::server {

class TokenBucket {
public:
    TokenBucket(double capacity, double perSecond, std::int64_t nowMs)
        : capacity_(capacity), perSecond_(perSecond), units_(capacity), updatedMs_(nowMs) {}

    // Takes one unit; false (and nothing taken) when there is none.
    bool Take(std::int64_t nowMs);

private:
    double capacity_;
    double perSecond_;
    double units_;
    std::int64_t updatedMs_;
};

}  // namespace bg::server
