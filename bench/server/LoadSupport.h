// What the relay benchmark's load clients share: the round-trip statistics, the relay frame
// and the stamped payload, blocking HTTP for the set-up, and the pacer of paced sends.
#pragma once

#include <utility>  // before Asio, whose awaitable header needs std::exchange

#include <openssl/evp.h>
#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <deque>
#include <mutex>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace bg::bench {

namespace beast = boost::beast;
namespace http = beast::http;
namespace net = boost::asio;
using tcp = net::ip::tcp;
using Clock = std::chrono::steady_clock;

// Round trips are recorded by each load thread into a list of its own (its lock is only
// ever contended by the final collection), so recording never makes one thread wait for
// another, nor for a shared list's growth.
struct Stats {
    // Paced senders wait for every pair to be set up, so the set-up is not slowed by them.
    std::atomic<bool> sending{false};
    std::atomic<bool> measuring{false};
    std::atomic<std::uint64_t> forwards{0};
    std::atomic<std::uint64_t> desyncs{0};  // an echo out of sequence

    void Record(Clock::time_point sent, int forwardsPerTrip) {
        if (!measuring.load(std::memory_order_relaxed)) {
            return;
        }
        forwards.fetch_add(forwardsPerTrip, std::memory_order_relaxed);
        const double us = std::chrono::duration<double, std::micro>(Clock::now() - sent).count();
        thread_local ThreadTrips* mine = nullptr;
        if (mine == nullptr) {
            std::lock_guard lock(mutex_);
            mine = &threads_.emplace_back();
        }
        std::lock_guard lock(mine->mutex);
        mine->rttMicros.push_back(us);
    }

    std::vector<double> RttMicros() {
        std::vector<double> all;
        std::lock_guard lock(mutex_);
        for (ThreadTrips& trips : threads_) {
            std::lock_guard tripsLock(trips.mutex);
            all.insert(all.end(), trips.rttMicros.begin(), trips.rttMicros.end());
        }
        return all;
    }

private:
    struct ThreadTrips {
        std::mutex mutex;
        std::vector<double> rttMicros;
    };
    std::mutex mutex_;
    std::deque<ThreadTrips> threads_;
};

inline std::string Decode64(const std::string& text) {
    std::string out(text.size(), '\0');
    const int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                  reinterpret_cast<const unsigned char*>(text.data()),
                                  static_cast<int>(text.size()));
    std::size_t pad = 0;
    while (pad < text.size() && text[text.size() - 1 - pad] == '=') ++pad;
    out.resize(static_cast<std::size_t>(n) - pad);
    return out;
}

inline std::string Frame(std::uint8_t type, std::uint32_t peer, const std::string& payload) {
    std::string f(1, static_cast<char>(type));
    for (int s = 24; s >= 0; s -= 8) f.push_back(static_cast<char>((peer >> s) & 0xff));
    return f + payload;
}

// The payload starts with the send time and a sequence number.
inline std::string Stamp(std::size_t payloadBytes, std::uint64_t seq = 0) {
    std::string payload(std::max<std::size_t>(payloadBytes, 16), 'x');
    const auto now = Clock::now().time_since_epoch().count();
    std::memcpy(payload.data(), &now, sizeof now);
    std::memcpy(payload.data() + 8, &seq, sizeof seq);
    return payload;
}

inline std::uint64_t SeqOf(std::string_view payload) {
    std::uint64_t seq;
    std::memcpy(&seq, payload.data() + 8, sizeof seq);
    return seq;
}

inline Clock::time_point StampOf(std::string_view payload) {
    Clock::rep ticks;
    std::memcpy(&ticks, payload.data(), sizeof ticks);
    return Clock::time_point(Clock::duration(ticks));
}

// Blocking HTTP on one keep-alive connection, for the set-up before the clock runs.
class Http {
public:
    explicit Http(int port) : stream_(ioc_) {
        stream_.connect(tcp::endpoint(net::ip::make_address("127.0.0.1"), port));
    }
    nlohmann::json Send(const std::string& method, const std::string& path, const std::string& body,
                        const std::string& token) {
        http::request<http::string_body> req(http::string_to_verb(method), path, 11);
        req.set(http::field::host, "127.0.0.1");
        if (!token.empty())
            req.set(http::field::authorization, "Bearer " + token);
        req.body() = body;
        req.prepare_payload();
        http::write(stream_, req);
        http::response<http::string_body> res;
        http::read(stream_, buffer_, res);
        if (res.result_int() >= 300)
            throw std::runtime_error(path + ": " + res.body());
        return nlohmann::json::parse(res.body());
    }

private:
    net::io_context ioc_;
    beast::tcp_stream stream_;
    beast::flat_buffer buffer_;
};

// Sends on a fixed schedule of `rate` frames a second from a random offset (paced mode).
class Pacer {
public:
    Pacer(net::io_context& ioc, double rate, const std::atomic<bool>& sending)
        : timer_(ioc), period_(Period(rate)), sending_(sending) {}

    template <class Send>
    void Start(Send send) {
        static thread_local std::mt19937_64 random{std::random_device{}()};
        next_ = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                   period_ * std::uniform_real_distribution<>(0, 1)(random));
        Arm(std::move(send));
    }

private:
    static Clock::duration Period(double rate) {
        return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1 / rate));
    }
    template <class Send>
    void Arm(Send send) {
        timer_.expires_at(next_);
        timer_.async_wait([this, send](beast::error_code ec) {
            if (ec)
                return;
            next_ += period_;
            if (sending_.load(std::memory_order_relaxed))
                send();
            Arm(send);
        });
    }

    net::steady_timer timer_;
    Clock::duration period_;
    const std::atomic<bool>& sending_;
    Clock::time_point next_;
};

// One relay connection: bind, then the host sends stamped frames and the client echoes.

}  // namespace bg::bench
