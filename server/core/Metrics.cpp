#include "server/core/Metrics.h"

#include <sstream>

namespace bg::server {

void Metrics::CountRequest(const std::string& route, int status, double seconds) {
    {
        std::lock_guard lock(mutex_);
        ++requests_[{route, status}];
    }
    std::size_t bucket = 0;
    while (bucket < kBuckets.size() && seconds > kBuckets[bucket]) {
        ++bucket;
    }
    latency_[bucket].fetch_add(1, std::memory_order_relaxed);
    latencyCount_.fetch_add(1, std::memory_order_relaxed);
    latencySumMicros_.fetch_add(static_cast<std::uint64_t>(seconds * 1e6),
                                std::memory_order_relaxed);
}

std::string Metrics::Render(const Gauges& gauges) const {
    std::ostringstream out;
    out << "# HELP bg_http_requests_total HTTP requests by route and status.\n"
           "# TYPE bg_http_requests_total counter\n";
    {
        std::lock_guard lock(mutex_);
        for (const auto& [key, count] : requests_) {
            out << "bg_http_requests_total{route=\"" << key.first << "\",status=\"" << key.second
                << "\"} " << count << "\n";
        }
    }
    out << "# HELP bg_http_request_duration_seconds Time from request read to answer.\n"
           "# TYPE bg_http_request_duration_seconds histogram\n";
    std::uint64_t cumulative = 0;
    for (std::size_t i = 0; i < kBuckets.size(); ++i) {
        cumulative += latency_[i].load();
        out << "bg_http_request_duration_seconds_bucket{le=\"" << kBuckets[i] << "\"} "
            << cumulative << "\n";
    }
    cumulative += latency_[kBuckets.size()].load();
    out << "bg_http_request_duration_seconds_bucket{le=\"+Inf\"} " << cumulative << "\n"
        << "bg_http_request_duration_seconds_sum " << latencySumMicros_.load() / 1e6 << "\n"
        << "bg_http_request_duration_seconds_count " << latencyCount_.load() << "\n";
    out << "# TYPE bg_lobbies_live gauge\nbg_lobbies_live " << gauges.lobbies << "\n"
        << "# TYPE bg_relay_allocations_live gauge\nbg_relay_allocations_live "
        << gauges.allocations << "\n"
        << "# TYPE bg_relay_connections gauge\nbg_relay_connections " << gauges.relayConnections
        << "\n"
        << "# TYPE bg_relay_frames_total counter\nbg_relay_frames_total " << relayFrames_.load()
        << "\n"
        << "# TYPE bg_relay_bytes_total counter\nbg_relay_bytes_total " << relayBytes_.load()
        << "\n";
    return out.str();
}

}  // namespace bg::server
