// Accepts TCP connections and starts an HttpSession (plain or TLS) on one of the pool's
// I/O contexts.
#pragma once

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl/context.hpp>
#include <boost/beast/core.hpp>

#include <memory>
#include <optional>

#include "server/app/IoPool.h"
#include "server/http/HttpSession.h"

namespace bg::server {

class Listener : public std::enable_shared_from_this<Listener> {
public:
    // Throws boost::system::system_error when the address cannot be bound.
    // The acceptor runs on `pool.Main()`; each connection goes to the pool's next context.
    Listener(IoPool& pool, const boost::asio::ip::tcp::endpoint& endpoint,
             boost::asio::ssl::context* tls);

    // The bound port (the chosen one when asked for port 0).
    unsigned short Port() const { return port_; }
    void Start(HttpDeps deps);
    void Stop();

private:
    void DoAccept();
    void OnAccept(boost::beast::error_code ec, boost::asio::ip::tcp::socket socket);

    IoPool& pool_;
    boost::asio::ip::tcp::acceptor acceptor_;
    boost::asio::ssl::context* tls_;
    std::optional<HttpDeps> deps_;
    unsigned short port_ = 0;
};

}  // namespace bg::server
