/*
 * Counts requests and relay frames in per-thread shards and sums them on demand into Prometheus
 * text. Counting goes through Mine(), which finds or creates the calling thread's shard. Render()
 * holds shardsMutex_ and takes each requestsMutex inside it; counting threads hold one of these
 * locks at a time, so the nesting cannot deadlock. Counting goes on during a render, so its
 * figures are not one exact snapshot.
 */
#include "server/core/Metrics.h"

#include <sstream>

namespace bg::server {

namespace {

// Starts at 1 because 0 marks a thread that has no shard yet.
std::atomic<std::uint64_t> nextMetricsId{1};

}  // namespace

Metrics::Metrics() : id_(nextMetricsId.fetch_add(1)) {}

Metrics::Shard& Metrics::Mine() {
    // The shard this thread last used, and for which instance.
    thread_local std::uint64_t ownerId = 0;
    thread_local Shard* shard = nullptr;
    // Compares ids, not addresses: a new instance may sit where a destroyed one was, and the
    // cached pointer would then dangle. A thread that switches instances gets a fresh shard, and
    // Render() still adds up its old one.
    if (ownerId != id_) {
        std::lock_guard lock(shardsMutex_);
        // Growing a deque at the end leaves its elements in place, so pointers cached by other
        // threads stay valid.
        shard = &shards_.emplace_back();
        ownerId = id_;
    }
    return *shard;
}

void Metrics::CountRequest(const std::string& route, int status, double seconds) {
    Shard& shard = Mine();
    {
        std::lock_guard lock(shard.requestsMutex);
        ++shard.requests[{route, status}];
    }
    std::size_t bucket = 0;
    // Upper bounds are inclusive: 0.001 s lands in bucket 1 and 0.003 s in bucket 3. Anything
    // above 1.0 s runs off the end into the extra last slot.
    while (bucket < kBuckets.size() && seconds > kBuckets[bucket]) {
        ++bucket;
    }
    Bump(shard.latency[bucket], 1);
    Bump(shard.latencyCount, 1);
    // Whole microseconds let the sum use the same integer counter; the fraction below one is cut
    // off.
    Bump(shard.latencySumMicros, static_cast<std::uint64_t>(seconds * 1e6));
}

std::string Metrics::Render(const Gauges& gauges) const {
    std::map<std::pair<std::string, int>, std::uint64_t> requests;
    std::array<std::uint64_t, kBuckets.size() + 1> latency{};
    std::uint64_t latencyCount = 0, latencySumMicros = 0, relayFrames = 0, relayBytes = 0;
    {
        std::lock_guard lock(shardsMutex_);
        for (const Shard& shard : shards_) {
            {
                std::lock_guard requestsLock(shard.requestsMutex);
                for (const auto& [key, count] : shard.requests) {
                    requests[key] += count;
                }
            }
            for (std::size_t i = 0; i < latency.size(); ++i) {
                // Relaxed loads are enough because each counter is only a total and guards no
                // other data.
                latency[i] += shard.latency[i].load(std::memory_order_relaxed);
            }
            latencyCount += shard.latencyCount.load(std::memory_order_relaxed);
            latencySumMicros += shard.latencySumMicros.load(std::memory_order_relaxed);
            relayFrames += shard.relayFrames.load(std::memory_order_relaxed);
            relayBytes += shard.relayBytes.load(std::memory_order_relaxed);
        }
    }
    std::ostringstream out;
    out << "# HELP bg_http_requests_total HTTP requests by route and status.\n"
           "# TYPE bg_http_requests_total counter\n";
    for (const auto& [key, count] : requests) {
        out << "bg_http_requests_total{route=\"" << key.first << "\",status=\"" << key.second
            << "\"} " << count << "\n";
    }
    out << "# HELP bg_http_request_duration_seconds Time from request read to answer.\n"
           "# TYPE bg_http_request_duration_seconds histogram\n";
    // Shards count each bucket separately, but the format wants running totals: counts of 2, 3 and
    // 0 print as 2, 5 and 5.
    std::uint64_t cumulative = 0;
    for (std::size_t i = 0; i < kBuckets.size(); ++i) {
        cumulative += latency[i];
        out << "bg_http_request_duration_seconds_bucket{le=\"" << kBuckets[i] << "\"} "
            << cumulative << "\n";
    }
    // Adds the requests slower than the last bound, which no finite bucket shows.
    cumulative += latency[kBuckets.size()];
    out << "bg_http_request_duration_seconds_bucket{le=\"+Inf\"} " << cumulative << "\n"
        << "bg_http_request_duration_seconds_sum " << latencySumMicros / 1e6 << "\n"
        << "bg_http_request_duration_seconds_count " << latencyCount << "\n";
    out << "# TYPE bg_lobbies_live gauge\nbg_lobbies_live " << gauges.lobbies << "\n"
        << "# TYPE bg_relay_allocations_live gauge\nbg_relay_allocations_live "
        << gauges.allocations << "\n"
        << "# TYPE bg_relay_connections gauge\nbg_relay_connections " << gauges.relayConnections
        << "\n"
        << "# TYPE bg_relay_frames_total counter\nbg_relay_frames_total " << relayFrames << "\n"
        << "# TYPE bg_relay_bytes_total counter\nbg_relay_bytes_total " << relayBytes << "\n";
    return out.str();
}

}  // namespace bg::server
