#include "server/core/TokenBucket.h"

#include <algorithm>

namespace bg::server {

double TokenBucket::Units(std::int64_t nowMs) const {
    const double elapsedSeconds =
        static_cast<double>(std::max<std::int64_t>(0, nowMs - updatedMs_)) / 1000.0;
    return std::min(capacity_, units_ + elapsedSeconds * perSecond_);
}

bool TokenBucket::Take(std::int64_t nowMs) {
    units_ = Units(nowMs);
    updatedMs_ = std::max(updatedMs_, nowMs);
    if (units_ < 1.0) {
        return false;
    }
    units_ -= 1.0;
    return true;
}

double TokenBucket::SecondsUntilUnit(std::int64_t nowMs) const {
    return std::max(0.0, (1.0 - Units(nowMs)) / perSecond_);
}

}  // namespace bg::server
