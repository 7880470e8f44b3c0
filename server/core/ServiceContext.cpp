/*
 * Charges a request to a player's and an address's bucket together, and sweeps the context's
 * limiters.
 */
#include "server/core/ServiceContext.h"

#include <algorithm>

#include "server/http/ApiError.h"

namespace bg::server {

void ServiceContext::Limit(RateLimiter& byToken, RateLimiter& byAddress,
                           const std::string& playerId, const std::string& address) {
    const std::int64_t now = clock.NowMs();
    // Both buckets are charged even when one refuses, and the longer wait is reported.
    const std::int64_t wait = std::max(byAddress.Take(address, now), byToken.Take(playerId, now));
    if (wait > 0) {
        throw ApiError::RateLimited(wait);
    }
}

void ServiceContext::SweepRateLimits(std::int64_t nowMs) {
    // A limiter left out of this list would keep its idle buckets.
    for (RateLimiter* limiter :
         {&signInByAddress, &createByToken, &createByAddress, &joinByToken, &joinByAddress,
          &relayJoinByToken, &relayJoinByAddress, &queryByToken, &queryByAddress}) {
        limiter->Sweep(nowMs);
    }
}

}  // namespace bg::server
