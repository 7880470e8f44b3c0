// The close codes the relay sends (the table in docs/service-api.md).
#pragma once

#include <cstdint>

namespace bg::server::relay_close {

inline constexpr std::uint16_t kNormal = 1000;         // host left
inline constexpr std::uint16_t kGoingAway = 1001;      // shutting down, or the match moved
inline constexpr std::uint16_t kTryAgainLater = 1013;  // the store could not check or deal
inline constexpr std::uint16_t kProtocolError = 4000;
inline constexpr std::uint16_t kBindRefused = 4001;
inline constexpr std::uint16_t kAllocationFull = 4002;
inline constexpr std::uint16_t kAlreadyBound = 4003;
inline constexpr std::uint16_t kSeatRefused = 4004;  // RESUME with a wrong seat secret
inline constexpr std::uint16_t kMatchOver = 4005;    // a bind into a group whose seed is out
inline constexpr std::uint16_t kSeatGone = 4006;     // RESUME of a seat given up (or unknown)
inline constexpr std::uint16_t kReplaced = 4007;     // a newer connection took the seat back
inline constexpr std::uint16_t kTimeout = 4008;
inline constexpr std::uint16_t kTooManyRequests = 4029;  // deal requests, or refused resumes

}  // namespace bg::server::relay_close
