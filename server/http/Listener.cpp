/*
 * Accepts TCP connections and starts an HttpSession for each one that gets a quota ticket, over
 * TLS when a TLS context was given. One accept is pending at a time, and its handler starts the
 * next. The acceptor and the retry timer share the pool's main context, while each accepted socket
 * runs on a context picked with Next.
 */
#include "server/http/Listener.h"

#include <boost/asio/post.hpp>
#include <boost/beast/ssl.hpp>

#include "server/core/Log.h"

namespace bg::server {

namespace beast = boost::beast;
namespace net = boost::asio;
using tcp = net::ip::tcp;

namespace {

// How long accepting pauses when the process or the system is out of descriptors.
constexpr auto kAcceptRetry = std::chrono::milliseconds(100);

bool OutOfResources(const beast::error_code& ec) {
    return ec == net::error::no_descriptors ||
           ec == boost::system::errc::too_many_files_open_in_system ||
           ec == net::error::no_buffer_space || ec == net::error::no_memory;
}

}  // namespace

Listener::Listener(IoPool& pool, const tcp::endpoint& endpoint, net::ssl::context* tls,
                   std::size_t connectionsPerAddress)
    : pool_(pool),
      acceptor_(pool.Main()),
      tls_(tls),
      quota_(connectionsPerAddress),
      retry_(pool.Main()) {
    // These calls throw on failure, so a port already in use fails the construction.
    acceptor_.open(endpoint.protocol());
    acceptor_.set_option(net::socket_base::reuse_address(true));
    acceptor_.bind(endpoint);
    acceptor_.listen(net::socket_base::max_listen_connections);
    // Read back from the socket because an endpoint with port 0 lets the system choose the port.
    port_ = acceptor_.local_endpoint().port();
}

void Listener::Start(HttpDeps deps) {
    // Must be set before the first accept, since the accept handlers dereference deps_.
    deps_.emplace(deps);
    DoAccept();
}

void Listener::Stop() {
    net::post(acceptor_.get_executor(), [self = shared_from_this()] {
        beast::error_code ignored;
        self->acceptor_.close(ignored);
        // During a retry pause no accept is pending, so closing the acceptor alone would leave the
        // timer running.
        self->retry_.cancel();
    });
}

void Listener::DoAccept() {
    // Remembered because the session must be given the same context that its socket runs on.
    next_ = &pool_.Next();
    acceptor_.async_accept(*next_,
                           beast::bind_front_handler(&Listener::OnAccept, shared_from_this()));
}

void Listener::OnAcceptFailed(beast::error_code ec) {
    std::int64_t suppressed = 0;
    if (acceptWarnings_.Allow(suppressed)) {
        Log::Write(LogLevel::Warn, "accept failed",
                   {{"error", ec.message()}, {"suppressed", suppressed}});
    }
    // Other errors concern a single connection attempt, so accepting goes on at once.
    if (!OutOfResources(ec)) {
        DoAccept();
        return;
    }
    // Out of descriptors: connections that sent nothing give theirs back, and accepting
    // waits a moment instead of failing again at once.
    deps_->registry.CloseIdle();
    retry_.expires_after(kAcceptRetry);
    retry_.async_wait([self = shared_from_this()](beast::error_code waitError) {
        // The timer may have fired just before Stop cancelled it; the wait then reports no error,
        // and only the closed acceptor shows the stop.
        if (!waitError && self->acceptor_.is_open()) {
            self->DoAccept();
        }
    });
}

void Listener::OnAccept(beast::error_code ec, PlainSocket socket) {
    if (ec == net::error::operation_aborted || !acceptor_.is_open()) {
        return;
    }
    if (ec) {
        OnAcceptFailed(ec);
        return;
    }
    beast::error_code ignored;
    const auto remote = socket.remote_endpoint(ignored);
    // Connections whose address cannot be read share one quota under "unknown".
    auto ticket = quota_.Take(ignored ? "unknown" : remote.address().to_string());
    if (!ticket) {
        std::int64_t suppressed = 0;
        if (quotaWarnings_.Allow(suppressed)) {
            Log::Write(LogLevel::Warn, "connection refused: too many from one address",
                       {{"remote", remote.address().to_string()}, {"suppressed", suppressed}});
        }
        socket.close(ignored);
        DoAccept();
        return;
    }
    socket.set_option(tcp::no_delay(true), ignored);
    if (tls_ != nullptr) {
        std::make_shared<HttpSession<TlsStream>>(TlsStream(TcpStream(std::move(socket)), *tls_),
                                                 *next_, *deps_, std::move(*ticket))
            ->Run();
    } else {
        std::make_shared<HttpSession<TcpStream>>(TcpStream(std::move(socket)), *next_, *deps_,
                                                 std::move(*ticket))
            ->Run();
    }
    // Comes last because DoAccept overwrites next_, which the new session's constructor call still
    // needed.
    DoAccept();
}

}  // namespace bg::server
