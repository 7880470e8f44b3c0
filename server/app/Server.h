// The whole service in one process: I/O threads, the listener, the store, the services,
// the relay hub, the expiry sweep and the graceful stop on SIGTERM/SIGINT.
#pragma once

#include <boost/asio/io_context.hpp>
#include <boost/asio/signal_set.hpp>
#include <boost/asio/ssl/context.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/thread_pool.hpp>

#include <chrono>
#include <memory>
#include <mutex>
#include <optional>

#include "server/app/Api.h"
#include "server/app/Config.h"
#include "server/app/IoPool.h"
#include "server/core/ManualClock.h"
#include "server/core/Metrics.h"
#include "server/core/SystemClock.h"
#include "server/http/Listener.h"
#include "server/http/SessionRegistry.h"
#include "server/relay/RelayHub.h"
#include "server/relay/RelayLanes.h"
#include "server/store/Store.h"

namespace bg::server {

class Server {
public:
    explicit Server(const Config& config);
    ~Server();

    // Serves until SIGTERM or SIGINT; answers the process exit code.
    int Run();

private:
    // Every expiry at the current server time: lobbies, tokens, allocations, relay liveness.
    void Sweep();
    void ScheduleSweep();
    void BeginStop();
    // A relay's drain: waits for its connections to go, then stops.
    void WaitForRelays(std::chrono::steady_clock::time_point deadline);
    void Stop();
    void WaitForConnections(std::chrono::steady_clock::time_point deadline);

    // Declared so that the I/O contexts (and the handlers they still hold) go before
    // everything those handlers refer to.
    Config config_;
    std::optional<boost::asio::ssl::context> tls_;
    SystemClock systemClock_;
    std::unique_ptr<ManualClock> testClock_;
    std::unique_ptr<Store> store_;
    Metrics metrics_;
    std::unique_ptr<ServiceContext> context_;
    std::unique_ptr<RelayHub> hub_;
    std::unique_ptr<Api> api_;
    SessionRegistry registry_;
    IoPool pool_;
    RelayLanes lanes_;
    std::unique_ptr<boost::asio::thread_pool> blockingPool_;
    // The expiry sweep runs here, never on an I/O thread, whatever the store.
    boost::asio::thread_pool sweeper_{1};
    std::shared_ptr<Listener> listener_;
    boost::asio::signal_set signals_;
    boost::asio::steady_timer sweepTimer_;
    boost::asio::steady_timer stopTimer_;
    bool stopping_ = false;  // no sweep is scheduled once the stop began (Main only)
    std::mutex sweepMutex_;  // the timer's sweep and the test clock's never overlap
    std::int64_t lastRateSweepMs_ = 0;
};

}  // namespace bg::server
