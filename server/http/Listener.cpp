#include "server/http/Listener.h"

#include <boost/asio/post.hpp>
#include <boost/beast/ssl.hpp>

#include "server/core/Log.h"

namespace bg::server {

namespace beast = boost::beast;
namespace net = boost::asio;
using tcp = net::ip::tcp;

Listener::Listener(IoPool& pool, const tcp::endpoint& endpoint, net::ssl::context* tls)
    : pool_(pool), acceptor_(pool.Main()), tls_(tls) {
    acceptor_.open(endpoint.protocol());
    acceptor_.set_option(net::socket_base::reuse_address(true));
    acceptor_.bind(endpoint);
    acceptor_.listen(net::socket_base::max_listen_connections);
    port_ = acceptor_.local_endpoint().port();
}

void Listener::Start(HttpDeps deps) {
    deps_.emplace(deps);
    DoAccept();
}

void Listener::Stop() {
    net::post(acceptor_.get_executor(), [self = shared_from_this()] {
        beast::error_code ignored;
        self->acceptor_.close(ignored);
    });
}

void Listener::DoAccept() {
    acceptor_.async_accept(pool_.Next(),
                           beast::bind_front_handler(&Listener::OnAccept, shared_from_this()));
}

void Listener::OnAccept(beast::error_code ec, tcp::socket socket) {
    if (ec == net::error::operation_aborted || !acceptor_.is_open()) {
        return;
    }
    if (ec) {
        // Out of descriptors and the like: log and keep accepting.
        Log::Write(LogLevel::Warn, "accept failed", {{"error", ec.message()}});
    } else {
        beast::error_code ignored;
        socket.set_option(tcp::no_delay(true), ignored);
        if (tls_ != nullptr) {
            std::make_shared<HttpSession<beast::ssl_stream<beast::tcp_stream>>>(
                beast::ssl_stream<beast::tcp_stream>(beast::tcp_stream(std::move(socket)), *tls_),
                *deps_)
                ->Run();
        } else {
            std::make_shared<HttpSession<beast::tcp_stream>>(beast::tcp_stream(std::move(socket)),
                                                             *deps_)
                ->Run();
        }
    }
    DoAccept();
}

}  // namespace bg::server
