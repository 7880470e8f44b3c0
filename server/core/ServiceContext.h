// What every service handler shares: the clock, the store, metrics, limits, rate
// limiters and where the relay is reached. Built once by the server, passed by reference.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "server/core/Clock.h"
#include "server/core/Metrics.h"
#include "server/core/RateLimiter.h"
#include "server/store/Store.h"

namespace bg::server {

struct Limits {
    double signInPerMinute = 30;  // per address
    double createPerMinute = 30;  // per token; per address four times this
    double joinPerMinute = 20;    // per token; per address four times this
    double queryPerMinute = 60;   // per token; per address four times this
    std::size_t maxLobbies = 100000;
    std::size_t maxAllocations = 100000;
    std::size_t maxRelayConnections = 20000;
    std::size_t maxConnectionsPerAddress = 256;
    double resumeFailuresPerMinute = 30;  // refused relay resumes, per address
};

struct RelayEndpoint {
    std::string ipv4 = "127.0.0.1";
    int port = 7350;
    bool secure = false;

    std::string Text() const { return ipv4 + ":" + std::to_string(port); }
};

// What a process serves: the REST API, the relay WebSocket, or both.
enum class Role { All, Api, Relay };

struct ServiceContext {
    ServiceContext(const Clock& clock, Store& store, Metrics& metrics, const Limits& limits,
                   RelayEndpoint relay, Role role = Role::All)
        : role(role),
          clock(clock),
          store(store),
          metrics(metrics),
          limits(limits),
          relay(std::move(relay)),
          signInByAddress(limits.signInPerMinute),
          createByToken(limits.createPerMinute),
          createByAddress(limits.createPerMinute * 4),
          joinByToken(limits.joinPerMinute),
          joinByAddress(limits.joinPerMinute * 4),
          relayJoinByToken(limits.joinPerMinute),
          relayJoinByAddress(limits.joinPerMinute * 4),
          queryByToken(limits.queryPerMinute),
          queryByAddress(limits.queryPerMinute * 4) {}

    // Takes one unit from both buckets; throws 429 when either is empty.
    void Limit(RateLimiter& byToken, RateLimiter& byAddress, const std::string& playerId,
               const std::string& address);
    void SweepRateLimits(std::int64_t nowMs);

    // Runs work off the I/O threads when the store may block; empty = run it inline.
    using Offload = std::function<void(std::function<void()>)>;
    void Run(std::function<void()> work) const {
        if (offload) {
            offload(std::move(work));
        } else {
            work();
        }
    }

    const Role role;
    const Clock& clock;
    Store& store;
    Offload offload;
    Metrics& metrics;
    const Limits limits;
    const RelayEndpoint relay;
    RateLimiter signInByAddress;
    RateLimiter createByToken;
    RateLimiter createByAddress;
    RateLimiter joinByToken;  // lobby joins by code
    RateLimiter joinByAddress;
    RateLimiter relayJoinByToken;  // relay joins by join code, a bucket of their own
    RateLimiter relayJoinByAddress;
    RateLimiter queryByToken;
    RateLimiter queryByAddress;
};

}  // namespace bg::server
