// Counters and the latency histogram behind /metrics, rendered in the Prometheus text
// format. Hot-path counters are atomics; the per-route table takes a short lock.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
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

    void CountRequest(const std::string& route, int status, double seconds);
    void CountRelayFrame(std::size_t bytes) {
        relayFrames_.fetch_add(1, std::memory_order_relaxed);
        relayBytes_.fetch_add(bytes, std::memory_order_relaxed);
    }
    std::string Render(const Gauges& gauges) const;

private:
    // Upper bounds of the latency buckets, in seconds.
    static constexpr std::array<double, 10> kBuckets = {0.0005, 0.001, 0.0025, 0.005, 0.01,
                                                        0.025,  0.05,  0.1,    0.5,   1.0};

    mutable std::mutex mutex_;
    std::map<std::pair<std::string, int>, std::uint64_t> requests_;
    std::array<std::atomic<std::uint64_t>, kBuckets.size() + 1> latency_{};
    std::atomic<std::uint64_t> latencyCount_{0};
    std::atomic<std::uint64_t> latencySumMicros_{0};
    std::atomic<std::uint64_t> relayFrames_{0};
    std::atomic<std::uint64_t> relayBytes_{0};
};

}  // namespace bg::server
