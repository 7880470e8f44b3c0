/*
 * Computes refills only when a bucket is looked at, from the time since its last update, so no
 * timer is needed. Take, Exhausted and Sweep hold the shard's lock while they call Refilled.
 */
#include "server/core/RateLimiter.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace bg::server {

double RateLimiter::Refilled(const Bucket& bucket, std::int64_t nowMs) const {
    // A clock that steps back counts as no time passed, so units never shrink here.
    const double elapsedMinutes =
        static_cast<double>(std::max<std::int64_t>(0, nowMs - bucket.updatedMs)) / 60000.0;
    return std::min(perMinute_, bucket.units + elapsedMinutes * perMinute_);
}

std::int64_t RateLimiter::Take(const std::string& key, std::int64_t nowMs) {
    Shard& shard = shards_[std::hash<std::string>{}(key) % kShards];
    std::lock_guard lock(shard.mutex);
    auto [it, fresh] = shard.buckets.try_emplace(key, Bucket{perMinute_, nowMs});
    Bucket& bucket = it->second;
    bucket.units = Refilled(bucket, nowMs);
    bucket.updatedMs = nowMs;
    if (bucket.units >= 1.0) {
        bucket.units -= 1.0;
        return 0;
    }
    // At 30 a minute with 0.25 units left, 0.75 * 60 / 30 = 1.5 seconds, rounded up to 2.
    const double missingSeconds = (1.0 - bucket.units) * 60.0 / perMinute_;
    return std::max<std::int64_t>(1, static_cast<std::int64_t>(std::ceil(missingSeconds)));
}

bool RateLimiter::Exhausted(const std::string& key, std::int64_t nowMs) {
    Shard& shard = shards_[std::hash<std::string>{}(key) % kShards];
    std::lock_guard lock(shard.mutex);
    const auto it = shard.buckets.find(key);
    return it != shard.buckets.end() && Refilled(it->second, nowMs) < 1.0;
}

void RateLimiter::Sweep(std::int64_t nowMs) {
    for (Shard& shard : shards_) {
        std::lock_guard lock(shard.mutex);
        std::erase_if(shard.buckets, [&](const auto& entry) {
            // A full bucket equals the fresh one Take would create, so dropping it changes no
            // answer.
            return Refilled(entry.second, nowMs) >= perMinute_;
        });
    }
}

}  // namespace bg::server
