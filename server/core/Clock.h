// The server's notion of "now", in milliseconds since the Unix epoch. Every expiry
// (tokens, lobbies, allocations, relay liveness, rate limits) reads this clock so tests
// can run on a manual one.
#pragma once

#include <cstdint>

namespace bg::server {

class Clock {
public:
    virtual ~Clock() = default;
    virtual std::int64_t NowMs() const = 0;
};

}  // namespace bg::server
