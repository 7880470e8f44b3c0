/*
 * Drives one WebSocket connection through resolve, connect and handshake, then keeps a read
 * pending while messages leave through the outbox queue. Messages sent before the handshake wait
 * in that queue, and a requested close waits until it is empty. The ways a connection can end meet
 * in Finish, which reports the end once. BeastWebSocket is the caller's handle; pending handlers
 * also own the session, so it can outlive the handle to flush and close.
 */
#include "platform/net/BeastWebSocket.h"

#include <chrono>
#include <iterator>

namespace bg::platform::net {

namespace beast = boost::beast;
namespace websocket = boost::beast::websocket;

namespace {
constexpr auto kConnectTimeout = std::chrono::seconds(10);
// With keep-alive pings a connection whose peer went silent ends after this long.
constexpr auto kIdleTimeout = std::chrono::seconds(20);
}  // namespace

BeastWebSocketSession::BeastWebSocketSession(boost::asio::io_context& ioContext, Url url,
                                             WebSocketHandlers handlers)
    : url_(std::move(url)),
      resolver_(ioContext),
      stream_(ioContext),
      handlers_(std::move(handlers)) {}

void BeastWebSocketSession::Start() {
    resolver_.async_resolve(url_.host, url_.port,
                            [self = shared_from_this()](beast::error_code ec, const auto& results) {
                                self->OnResolve(ec, results);
                            });
}

void BeastWebSocketSession::OnResolve(beast::error_code ec,
                                      const boost::asio::ip::tcp::resolver::results_type& results) {
    if (ec) {
        Finish("Cannot reach destination host " + url_.host + ":" + url_.port + " (" +
               ec.message() + ")");
        return;
    }
    beast::get_lowest_layer(stream_).expires_after(kConnectTimeout);
    beast::get_lowest_layer(stream_).async_connect(
        results, [self = shared_from_this()](beast::error_code error, const auto&) {
            self->OnConnect(error);
        });
}

void BeastWebSocketSession::OnConnect(beast::error_code ec) {
    if (ec) {
        Finish("Cannot reach destination host " + url_.host + ":" + url_.port + " (" +
               ec.message() + ")");
        return;
    }
    // From here the WebSocket stream's own timeouts apply. The connect deadline left on the TCP
    // layer would otherwise cut a healthy connection after 10 seconds.
    beast::get_lowest_layer(stream_).expires_never();
    // Match messages are tiny and answered at once: do not let them wait for more data.
    beast::error_code ignored;
    beast::get_lowest_layer(stream_).socket().set_option(boost::asio::ip::tcp::no_delay(true),
                                                         ignored);
    websocket::stream_base::timeout timeouts{};
    timeouts.handshake_timeout = kConnectTimeout;
    // Beast pings after half the idle time, so about 10 seconds of silence sends a ping and 20
    // seconds without any answer ends the connection.
    timeouts.idle_timeout = kIdleTimeout;
    timeouts.keep_alive_pings = true;
    stream_.set_option(timeouts);
    stream_.binary(true);
    stream_.async_handshake(
        url_.host + ":" + url_.port, url_.target,
        [self = shared_from_this()](beast::error_code error) { self->OnHandshake(error); });
}

void BeastWebSocketSession::OnHandshake(beast::error_code ec) {
    if (ec) {
        Finish("WebSocket handshake failed (" + ec.message() + ")");
        return;
    }
    open_ = true;
    // Called through a local copy, so the function object survives if the callback destroys the
    // handle and Detach clears handlers_.
    if (auto onOpen = handlers_.onOpen) {
        onOpen();
    }
    // True when Abort ended the session before the handshake result arrived; the handlers were
    // cleared then, so onOpen was skipped too.
    if (finished_) {
        return;
    }
    Read();
    if (!outbox_.empty()) {
        Write();
    } else if (closeRequested_) {
        CloseWhenFlushed();
    }
}

void BeastWebSocketSession::Read() {
    stream_.async_read(readBuffer_, [self = shared_from_this()](beast::error_code ec, std::size_t) {
        self->OnRead(ec);
    });
}

void BeastWebSocketSession::OnRead(beast::error_code ec) {
    if (ec) {
        // An orderly close gives an empty reason; other endings carry the error text.
        Finish(ec == websocket::error::closed ? "" : ec.message());
        return;
    }
    std::string message = beast::buffers_to_string(readBuffer_.data());
    // The next read appends to this buffer, so bytes left here would reappear at the front of the
    // following message.
    readBuffer_.consume(readBuffer_.size());
    if (auto onMessage = handlers_.onMessage) {
        onMessage(std::move(message));
    }
    if (!finished_) {
        Read();
    }
}

// Messages sent after Close or after the end are dropped silently; those sent before the
// connection opens are kept in order.
void BeastWebSocketSession::Send(std::string message) {
    if (finished_ || closeRequested_) {
        return;
    }
    outbox_.push_back(std::move(message));
    if (open_ && !writing_) {
        Write();
    }
}

void BeastWebSocketSession::Write() {
    // The write refers to the front string without copying it, so that element must stay in the
    // outbox until OnWrite removes it.
    writing_ = true;
    stream_.async_write(
        boost::asio::buffer(outbox_.front()),
        [self = shared_from_this()](beast::error_code ec, std::size_t) { self->OnWrite(ec); });
}

void BeastWebSocketSession::OnWrite(beast::error_code ec) {
    writing_ = false;
    if (ec) {
        Finish(ec.message());
        return;
    }
    outbox_.pop_front();
    if (finished_) {
        return;
    }
    if (!outbox_.empty()) {
        Write();
    } else if (closeRequested_) {
        CloseWhenFlushed();
    }
}

// Only records the request while the connection is opening or messages are still queued;
// OnHandshake or OnWrite then starts the close. With two messages queued, both are written first.
void BeastWebSocketSession::Close() {
    closeRequested_ = true;
    if (open_ && !writing_ && outbox_.empty()) {
        CloseWhenFlushed();
    }
}

void BeastWebSocketSession::CloseWhenFlushed() {
    if (closing_ || finished_) {
        return;
    }
    closing_ = true;
    stream_.async_close(websocket::close_code::normal,
                        [self = shared_from_this()](beast::error_code) { self->Finish(""); });
}

// Drops unsent messages and closes the socket without a closing handshake. On an open connection
// the read then fails, and OnRead reports the end through Finish.
void BeastWebSocketSession::Abort() {
    // A message being written stays until its write has ended (with an error now).
    outbox_.erase(writing_ ? std::next(outbox_.begin()) : outbox_.begin(), outbox_.end());
    beast::error_code ignored;
    resolver_.cancel();
    beast::get_lowest_layer(stream_).socket().close(ignored);
    if (!open_) {
        // Nothing else may be pending that would report the end.
        Finish("aborted");
    }
}

// With the handlers gone, no callback can reach a caller that has given up its handle, while the
// session itself carries on.
void BeastWebSocketSession::Detach() {
    handlers_ = WebSocketHandlers{};
}

void BeastWebSocketSession::Finish(std::string reason) {
    if (finished_) {
        return;
    }
    // Set before onClose runs, so a nested call, or the handlers of operations cancelled by the
    // socket close below, return early instead of reporting a second end.
    finished_ = true;
    auto onClose = std::move(handlers_.onClose);
    handlers_ = WebSocketHandlers{};
    beast::error_code ignored;
    beast::get_lowest_layer(stream_).socket().close(ignored);
    if (onClose) {
        onClose(std::move(reason));
    }
}

BeastWebSocket::BeastWebSocket(std::shared_ptr<BeastWebSocketSession> session)
    : session_(std::move(session)) {}

// Detach comes first so that the close, which completes later from Poll, calls nothing back.
// Messages already queued are still sent before it.
BeastWebSocket::~BeastWebSocket() {
    session_->Detach();
    session_->Close();
}

void BeastWebSocket::Send(std::string message) {
    session_->Send(std::move(message));
}

void BeastWebSocket::Close() {
    session_->Close();
}

void BeastWebSocket::Abort() {
    session_->Abort();
}

}  // namespace bg::platform::net
