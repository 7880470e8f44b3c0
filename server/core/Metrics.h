// Counters and the latency histogram behind /metrics, rendered in the Prometheus text
// format. Every thread counts into a shard of its own (no shared cache line, no lock
// taken by another thread on the hot path); Render() adds the shards up.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <utility>

namespace bg::server {

class Metrics {
public:
    struct Gauges {
        std::int64_t lobbies = 0;
        std::int64_t allocations = 0;
        std::int64_t relayConnections = 0;
    };

    Metrics();

    void CountRequest(const std::string& route, int status, double seconds);
    void CountRelayFrame(std::size_t bytes) {
        Shard& shard = Mine();
        Bump(shard.relayFrames, 1);
        Bump(shard.relayBytes, bytes);
    }
    std::string Render(const Gauges& gauges) const;

private:
    // Upper bounds of the latency buckets, in seconds.
    static constexpr std::array<double, 10> kBuckets = {0.0005, 0.001, 0.0025, 0.005, 0.01,
                                                        0.025,  0.05,  0.1,    0.5,   1.0};

    // One thread's counts. Written by its thread only; atomics so that Render may read.
    struct alignas(64) Shard {
        std::atomic<std::uint64_t> relayFrames{0};
        std::atomic<std::uint64_t> relayBytes{0};
        std::array<std::atomic<std::uint64_t>, kBuckets.size() + 1> latency{};
        std::atomic<std::uint64_t> latencyCount{0};
        std::atomic<std::uint64_t> latencySumMicros{0};
        mutable std::mutex requestsMutex;  // taken by its thread and by Render only
        std::map<std::pair<std::string, int>, std::uint64_t> requests;
    };

    static void Bump(std::atomic<std::uint64_t>& counter, std::uint64_t by) {
        counter.store(counter.load(std::memory_order_relaxed) + by, std::memory_order_relaxed);
    }
    Shard& Mine();

    const std::uint64_t id_;  // tells this instance's shards from an earlier one's
    mutable std::mutex shardsMutex_;
    std::deque<Shard> shards_;
};

}  // namespace bg::server
