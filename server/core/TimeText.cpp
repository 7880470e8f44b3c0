/*
 * Splits epoch milliseconds into whole seconds and a remainder and prints both as UTC: 1500 gives
 * 1970-01-01T00:00:01.500Z.
 */
#include "server/core/TimeText.h"

#include <cstdio>
#include <ctime>

namespace bg::server {

std::string TimeText(std::int64_t epochMs) {
    const std::time_t seconds = static_cast<std::time_t>(epochMs / 1000);
    std::tm utc{};
    // Fills the local struct, so concurrent callers share no buffer.
    gmtime_r(&seconds, &utc);
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900,
                  utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec,
                  static_cast<int>(epochMs % 1000));
    return text;
}

}  // namespace bg::server
