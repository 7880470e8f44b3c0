/*
 * Refills the bucket for the time since the last call, then takes one whole unit if there is one.
 */
#include "server/core/TokenBucket.h"

#include <algorithm>

namespace bg::server {

bool TokenBucket::Take(std::int64_t nowMs) {
    const double elapsedSeconds =
        static_cast<double>(std::max<std::int64_t>(0, nowMs - updatedMs_)) / 1000.0;
    units_ = std::min(capacity_, units_ + elapsedSeconds * perSecond_);
    // Never moves back, so a clock that steps back and recovers earns no time twice.
    updatedMs_ = std::max(updatedMs_, nowMs);
    if (units_ < 1.0) {
        return false;
    }
    units_ -= 1.0;
    return true;
}

}  // namespace bg::server
