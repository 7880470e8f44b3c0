// Token buckets keyed by text (a token hash or an address). Each bucket refills at
// `perMinute` and holds at most one minute's worth. Runs on the server clock. The buckets
// are spread over shards with a lock each, so requests on several threads rarely wait on
// one another and the sweep holds one shard at a time.
#pragma once

#include <array>
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

namespace bg::server {

class RateLimiter {
public:
    explicit RateLimiter(double perMinute) : perMinute_(perMinute) {}

    // Takes one unit for `key`. Returns 0 when allowed, otherwise the whole seconds
    // until a unit is available again (at least 1).
    std::int64_t Take(const std::string& key, std::int64_t nowMs);
    // Whether `key` has no unit left now (nothing is taken).
    bool Exhausted(const std::string& key, std::int64_t nowMs);
    // Drops buckets that have been full for a while, so idle keys cost no memory.
    void Sweep(std::int64_t nowMs);

private:
    struct Bucket {
        double units;
        std::int64_t updatedMs;
    };
    struct Shard {
        std::mutex mutex;
        std::unordered_map<std::string, Bucket> buckets;
    };
    static constexpr std::size_t kShards = 16;

    double Refilled(const Bucket& bucket, std::int64_t nowMs) const;

    const double perMinute_;
    std::array<Shard, kShards> shards_;
};

}  // namespace bg::server
