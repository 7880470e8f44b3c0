// The real wall clock.
#pragma once

#include "server/core/Clock.h"

namespace bg::server {

class SystemClock : public Clock {
public:
    std::int64_t NowMs() const override;
};

}  // namespace bg::server
