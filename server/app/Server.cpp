/*
 * Builds the service's parts in dependency order, runs them until a signal, and takes them down in
 * stages. Control stays on the main I/O context, which owns the timers and the stopping flag,
 * while sweeps and the drain's store calls go to a one-thread pool and post their follow-up back.
 * A stop goes from BeginStop() through the relay drain, if the role has one, to Stop(), and ends
 * when WaitForConnections() stops the I/O pool, which lets Run() return.
 */
#include "server/app/Server.h"

#include <boost/asio/ip/address.hpp>
#include <boost/asio/post.hpp>

#include <algorithm>
#include <csignal>
#include <thread>
#include <vector>

#include "server/auth/AuthService.h"
#include "server/lobby/LobbyService.h"
#include "server/relay/AllocationService.h"
#include "server/store/MemoryStore.h"
#include "server/store/RedisStore.h"

namespace bg::server {

namespace net = boost::asio;

namespace {

// Measured from the end of one sweep to the start of the next, so the real period is this plus the
// time a sweep takes.
constexpr auto kSweepInterval = std::chrono::milliseconds(500);
constexpr auto kStopGrace = std::chrono::seconds(5);
constexpr auto kStopPoll = std::chrono::milliseconds(20);
constexpr std::int64_t kRateSweepMs = 60000;
constexpr int kMaxDefaultThreads = 4;

// A configured count is used as it is, even above the default cap. Otherwise 16 cores give 4
// threads, and an unknown core count, reported as 0, gives 1.
int ThreadCount(int configured) {
    if (configured > 0) {
        return configured;
    }
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    return std::clamp(cores, 1, kMaxDefaultThreads);
}

RelayEndpoint PublicRelay(const Config& config, unsigned short boundPort) {
    RelayEndpoint relay;
    relay.ipv4 = !config.relayPublicIpv4.empty() ? config.relayPublicIpv4
                 : config.address == "0.0.0.0"   ? "127.0.0.1"
                                                 : config.address;
    relay.port = config.relayPublicPort != 0 ? config.relayPublicPort : boundPort;
    relay.secure = !config.tlsCert.empty();
    return relay;
}

}  // namespace

// The order of the steps is fixed by what each needs: the listener binds first because the
// context's relay address includes its port, the hub needs the context's clock and relay text, and
// the API needs both context and hub.
Server::Server(const Config& config)
    : config_(config),
      pool_(ThreadCount(config.threads)),
      lanes_(pool_),
      signals_(pool_.Main(), SIGTERM, SIGINT),
      sweepTimer_(pool_.Main()),
      stopTimer_(pool_.Main()) {
    Log::SetLevel(config.logLevel);
    if (!config.tlsCert.empty()) {
        tls_.emplace(net::ssl::context::tls_server);
        // With these versions off, TLS 1.2 is the oldest a client can negotiate.
        tls_->set_options(net::ssl::context::default_workarounds | net::ssl::context::no_sslv2 |
                          net::ssl::context::no_sslv3 | net::ssl::context::no_tlsv1 |
                          net::ssl::context::no_tlsv1_1);
        tls_->use_certificate_chain_file(config.tlsCert);
        tls_->use_private_key_file(config.tlsKey, net::ssl::context::pem);
    }
    const Clock* clock = &systemClock_;
    // The manual clock starts at the present system time. Otherwise testClock_ stays null, and
    // that is what keeps the clock route out of the API.
    if (config.testClock) {
        testClock_ = std::make_unique<ManualClock>(systemClock_.NowMs());
        clock = testClock_.get();
    }
    if (config.store == "memory") {
        store_ = std::make_unique<MemoryStore>();
    } else {
        store_ = std::make_unique<RedisStore>(config.store);
    }
    ServiceContext::Offload offload;
    // Store calls that may wait get their own threads, four for each I/O thread (4 give 16), so
    // they need not hold up connections. For a store that does not block, `offload` stays an empty
    // function and no pool exists.
    if (store_->MayBlock()) {
        blockingPool_ = std::make_unique<net::thread_pool>(ThreadCount(config.threads) * 4);
        offload = [pool = blockingPool_.get()](std::function<void()> work) {
            net::post(*pool, std::move(work));
        };
    }
    listener_ = std::make_shared<Listener>(
        pool_, net::ip::tcp::endpoint(net::ip::make_address(config.address), config.port),
        tls_ ? &*tls_ : nullptr, config.limits.maxConnectionsPerAddress);
    context_ =
        std::make_unique<ServiceContext>(*clock, *store_, metrics_, config.limits,
                                         PublicRelay(config, listener_->Port()), config.role);
    context_->offload = offload;
    hub_ = std::make_unique<RelayHub>(*store_, context_->clock, context_->relay.Text(), offload,
                                      config.limits.resumeFailuresPerMinute);
    if (!config.testDealSeed.empty()) {
        hub_->SeedDealsForTests(config.testDealSeed);
    }
    // The callback runs Sweep() on whichever thread serves the clock request, which is why Sweep()
    // takes a mutex.
    api_ = std::make_unique<Api>(*context_, *hub_, testClock_.get(), [this] { Sweep(); });
    if (!config_.webRoot.empty()) {
        api_->ServeSite(config_.webRoot);
    }
}

Server::~Server() = default;

void Server::Sweep() {
    std::lock_guard lock(sweepMutex_);
    // Read once, after the lock is held, so a sweep that had to wait does not work with an old
    // time and every cutoff below is taken from the same instant.
    const std::int64_t now = context_->clock.NowMs();
    const bool relay = config_.role != Role::Api;
    if (relay) {
        // Repeated on each sweep to renew the entry, since LiveRelays() is asked with a cutoff
        // time.
        store_->AnnounceRelay(context_->relay.Text(), now, hub_->Draining());
    }
    store_->ExpireLobbies(now - LobbyService::kHeartbeatTimeoutMs);
    store_->ExpireTokens(now - AuthService::kTokenIdleMs);
    // What the store expired is handed straight to the hub, so its side of those allocations is
    // released in the same sweep.
    hub_->ReleaseHosts(store_->ExpireAllocations(now - AllocationService::kBindWithinMs));
    // Matches whose relay process went and that no device took back within the grace.
    hub_->ReleaseHosts(
        store_->ExpireGroups(now - RelayHub::kSeatGraceMs - 2 * RelayHub::kVouchIntervalMs));
    if (relay) {
        hub_->Sweep(now);
    }
    lanes_.TickAll(now);
    // Sweeps come about every half second, but rate limits are swept at most once a minute. The
    // stored time starts at 0, so the first sweep includes them.
    if (now - lastRateSweepMs_ >= kRateSweepMs) {
        lastRateSweepMs_ = now;
        context_->SweepRateLimits(now);
    }
}

// One link of a loop: the timer fires on the main context, the sweep runs on sweeper_, and the
// next call is posted back to the main context. That return trip lets stopping_ be a plain bool.
void Server::ScheduleSweep() {
    if (stopping_) {
        return;
    }
    sweepTimer_.expires_after(kSweepInterval);
    sweepTimer_.async_wait([this](boost::system::error_code ec) {
        if (ec) {
            return;
        }
        // The next sweep is timed from the end of this one, so a slow store never has
        // sweeps piling up.
        net::post(sweeper_, [this] {
            Sweep();
            net::post(pool_.Main(), [this] { ScheduleSweep(); });
        });
    });
}

// The flag is set as well as the timer cancelled because a sweep may be under way; its follow-up
// then finds the flag and ends the loop.
void Server::BeginStop() {
    Log::Write(LogLevel::Info, "stopping");
    stopping_ = true;
    sweepTimer_.cancel();
    // An API process holds no relay seats, so there is nothing to drain.
    if (config_.role == Role::Api) {
        Stop();
        return;
    }
    // A relay drains first: it takes no new connections (/healthz says so), tells every
    // device where to take its seat back, and stops once they have gone or at the deadline.
    net::post(sweeper_, [this] {
        const std::int64_t now = context_->clock.NowMs();
        const std::string self = context_->relay.Text();
        store_->AnnounceRelay(self, now, true);
        auto live = store_->LiveRelays(now - AllocationService::kRelayAliveMs);
        // A failed lookup counts as no other relays: devices are still told to go, with an empty
        // target.
        std::vector<std::string> targets = live.Ok() ? live.Value() : std::vector<std::string>{};
        // Without this a device could be sent back to the process that is stopping.
        std::erase(targets, self);
        // Sorting makes the choice independent of the order the store returned. With three
        // targets, a hash of 10 picks index 10 % 3 = 1.
        std::sort(targets.begin(), targets.end());
        Log::Write(LogLevel::Info, "draining",
                   {{"relays", static_cast<std::int64_t>(targets.size())}});
        hub_->Drain([targets](const std::string& hostAllocationId) {
            // The same target for every device of a match, so they meet again.
            return targets.empty()
                       ? std::string()
                       : targets[std::hash<std::string>{}(hostAllocationId) % targets.size()];
        });
        // The rest (connections not seated yet) close now too; each seated one has its MOVE
        // queued before its close.
        lanes_.ShutAll(1001, "server shutting down");
        // Back to the main context, where stopTimer_ is used. The deadline counts from here, after
        // the drain's work, so a drain time of 0 stops at the first check.
        net::post(pool_.Main(), [this] {
            WaitForRelays(std::chrono::steady_clock::now() +
                          std::chrono::seconds(config_.drainSeconds));
        });
    });
}

// Polls every 20 ms on the steady clock, so moving the test clock neither shortens nor lengthens
// the drain.
void Server::WaitForRelays(std::chrono::steady_clock::time_point deadline) {
    if (hub_->ConnectionCount() == 0 || std::chrono::steady_clock::now() >= deadline) {
        Stop();
        return;
    }
    stopTimer_.expires_after(kStopPoll);
    stopTimer_.async_wait([this, deadline](boost::system::error_code ec) {
        if (!ec) {
            WaitForRelays(deadline);
        }
    });
}

// The listener stops first so that no connection arrives behind the shutdown of the others. It was
// still running during a drain, so lanes are shut again here for any that came in since.
void Server::Stop() {
    listener_->Stop();
    lanes_.ShutAll(1001, "server shutting down");
    registry_.StopAll();
    WaitForConnections(std::chrono::steady_clock::now() + kStopGrace);
}

void Server::WaitForConnections(std::chrono::steady_clock::time_point deadline) {
    // Stops as soon as every connection has closed; whatever is left at the deadline is
    // cut off.
    if ((registry_.Empty() && hub_->ConnectionCount() == 0) ||
        std::chrono::steady_clock::now() >= deadline) {
        // Ends the contexts' run loops, which is what unblocks Run().
        pool_.Stop();
        return;
    }
    stopTimer_.expires_after(kStopPoll);
    stopTimer_.async_wait([this, deadline](boost::system::error_code ec) {
        if (!ec) {
            WaitForConnections(deadline);
        }
    });
}

int Server::Run() {
    if (config_.role != Role::Api) {
        // Known before the first request, so an API process can name this relay at once.
        store_->AnnounceRelay(context_->relay.Text(), context_->clock.NowMs(), false);
    }
    listener_->Start(HttpDeps{*api_, *context_, *hub_, lanes_, registry_, blockingPool_.get()});
    // Waits for a single signal; a second one during the drain does not cut it short.
    signals_.async_wait([this](boost::system::error_code ec, int) {
        if (!ec) {
            BeginStop();
        }
    });
    ScheduleSweep();
    const int threads = ThreadCount(config_.threads);
    // Only whether a deal seed is set gets logged, never its text.
    Log::Write(LogLevel::Info, "listening",
               {{"address", config_.address},
                {"port", static_cast<std::int64_t>(listener_->Port())},
                {"threads", static_cast<std::int64_t>(threads)},
                {"tls", tls_.has_value()},
                {"role", config_.role == Role::Api     ? "api"
                         : config_.role == Role::Relay ? "relay"
                                                       : "all"},
                {"drainSeconds", static_cast<std::int64_t>(config_.drainSeconds)},
                {"testClock", config_.testClock},
                {"testDealSeed", !config_.testDealSeed.empty()}});
    pool_.Run();
    // Joined after the I/O pool has stopped, so a sweep or store call still running finishes
    // before the members it uses are destroyed.
    sweeper_.join();
    if (blockingPool_) {
        blockingPool_->join();
    }
    Log::Write(LogLevel::Info, "stopped");
    return 0;
}

}  // namespace bg::server
