// Accepts TCP connections and starts an HttpSession (plain or TLS) on one of the pool's
// I/O contexts. Each client address may hold a limited number of connections. Out of
// descriptors, it closes idle connections, logs that (at most once a second) and tries
// again a little later instead of spinning.
#pragma once

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl/context.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>

#include <memory>
#include <optional>

#include "server/app/IoPool.h"
#include "server/core/LogThrottle.h"
#include "server/http/ConnectionQuota.h"
#include "server/http/HttpSession.h"

namespace bg::server {

class Listener : public std::enable_shared_from_this<Listener> {
public:
    // Throws boost::system::system_error when the address cannot be bound.
    // The acceptor runs on `pool.Main()`; each connection goes to the pool's next context.
    Listener(IoPool& pool, const boost::asio::ip::tcp::endpoint& endpoint,
             boost::asio::ssl::context* tls, std::size_t connectionsPerAddress);

    // The bound port (the chosen one when asked for port 0).
    unsigned short Port() const { return port_; }
    void Start(HttpDeps deps);
    void Stop();

private:
    void DoAccept();
    void OnAccept(boost::beast::error_code ec, PlainSocket socket);
    void OnAcceptFailed(boost::beast::error_code ec);

    IoPool& pool_;
    boost::asio::ip::tcp::acceptor acceptor_;
    boost::asio::ssl::context* tls_;
    ConnectionQuota quota_;
    std::optional<HttpDeps> deps_;
    boost::asio::io_context* next_ = nullptr;  // where the connection being accepted goes
    boost::asio::steady_timer retry_;
    LogThrottle acceptWarnings_{std::chrono::seconds(1)};
    LogThrottle quotaWarnings_{std::chrono::seconds(1)};
    unsigned short port_ = 0;
};

}  // namespace bg::server
