// ISO-8601 UTC text with milliseconds for a time in ms since the epoch.
#pragma once

#include <cstdint>
#include <string>

namespace bg::server {

std::string TimeText(std::int64_t epochMs);

}  // namespace bg::server
