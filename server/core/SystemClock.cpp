/*
 * Reads the system's wall clock, which can jump when the host's time is adjusted.
 */
#include "server/core/SystemClock.h"

#include <chrono>

namespace bg::server {

std::int64_t SystemClock::NowMs() const {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace bg::server
