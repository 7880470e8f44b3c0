/*
 * Runs a WebSocket client connection as a chain of completion handlers: connect, handshake, then a
 * read loop alongside writes taken from a queue. Start leads through OnOpened to OnHandshake,
 * which opens the session and starts reading. Each pending step holds a shared_ptr to the session,
 * so it outlives its handle until the last step has completed. Errors, close frames and finished
 * closes all meet in Finish, which reports the end once.
 */
#include "backends/net/BeastWebSocket.h"

#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <chrono>
#include <iterator>

#include "backends/net/BeastConnect.h"

namespace bg::platform::net {

namespace beast = boost::beast;
namespace websocket = boost::beast::websocket;

namespace {
constexpr std::chrono::seconds kConnectTimeout(10);
// Beast checks the connection every half of this: when nothing has been heard since the last
// check it sends a ping, and when the next check still finds nothing it ends the connection.
// So silence ends it after 4 to 8 s, within any 10 s cut, while a healthy peer (the relay
// answers pings at once, and pings a connection it has not heard for 5 s) is always heard
// between two checks.
constexpr auto kIdleTimeout = std::chrono::seconds(8);
}  // namespace

// resolver_ takes its executor from stream_, so stream_ must stay declared before resolver_ in the
// class.
template <class NextLayer>
BeastWebSocketSession<NextLayer>::BeastWebSocketSession(NextLayer stream, Url url,
                                                        WebSocketHandlers handlers)
    : url_(std::move(url)),
      stream_(std::move(stream)),
      resolver_(stream_.get_executor()),
      handlers_(std::move(handlers)) {}

template <class NextLayer>
void BeastWebSocketSession<NextLayer>::Start() {
    OpenConnection(stream_.next_layer(), resolver_, url_, kConnectTimeout,
                   [self = this->shared_from_this()](std::string failure) {
                       self->OnOpened(std::move(failure));
                   });
}

template <class NextLayer>
void BeastWebSocketSession<NextLayer>::OnOpened(std::string failure) {
    if (!failure.empty()) {
        Finish(std::move(failure));
        return;
    }
    // The websocket stream applies its own timeouts from here on; a deadline left on the TCP layer
    // would cut a healthy connection.
    beast::get_lowest_layer(stream_).expires_never();
    websocket::stream_base::timeout timeouts{};
    // Beast applies this limit to the closing handshake too, so a server that doesn't answer a
    // close holds the session for 10 s at most.
    timeouts.handshake_timeout = kConnectTimeout;
    timeouts.idle_timeout = kIdleTimeout;
    timeouts.keep_alive_pings = true;
    stream_.set_option(timeouts);
    stream_.binary(true);
    stream_.async_handshake(
        url_.host + ":" + url_.port, url_.target,
        [self = this->shared_from_this()](beast::error_code error) { self->OnHandshake(error); });
}

template <class NextLayer>
void BeastWebSocketSession<NextLayer>::OnHandshake(beast::error_code ec) {
    if (ec) {
        Finish("WebSocket handshake failed (" + ec.message() + ")");
        return;
    }
    open_ = true;
    // Called through a copy, because the handler may destroy the handle, and Detach then clears
    // handlers_ while the function is still running.
    if (auto onOpen = handlers_.onOpen) {
        onOpen();
    }
    // An Abort before this point finishes the session, yet a success that was already queued still
    // arrives here; reading must not start then.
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

template <class NextLayer>
void BeastWebSocketSession<NextLayer>::Read() {
    stream_.async_read(readBuffer_, [self = this->shared_from_this()](
                                        beast::error_code ec, std::size_t) { self->OnRead(ec); });
}

template <class NextLayer>
void BeastWebSocketSession<NextLayer>::OnRead(beast::error_code ec) {
    if (ec) {
        // A close frame from the server ends the session with its code and an empty reason; other
        // errors give their text and code 0.
        if (ec == websocket::error::closed) {
            Finish("", stream_.reason().code);
        } else {
            Finish(ec.message());
        }
        return;
    }
    std::string message = beast::buffers_to_string(readBuffer_.data());
    // async_read appends to the buffer, so the message is removed once copied, or the next one
    // would arrive joined to it.
    readBuffer_.consume(readBuffer_.size());
    if (auto onMessage = handlers_.onMessage) {
        onMessage(std::move(message));
    }
    if (!finished_) {
        Read();
    }
}

// Before the handshake is done a message only waits in outbox_. After Close or the end it is
// dropped without notice.
template <class NextLayer>
void BeastWebSocketSession<NextLayer>::Send(std::string message) {
    if (finished_ || closeRequested_) {
        return;
    }
    outbox_.push_back(std::move(message));
    if (open_ && !writing_) {
        Write();
    }
}

template <class NextLayer>
void BeastWebSocketSession<NextLayer>::Write() {
    writing_ = true;
    // The buffer refers to the string inside outbox_, so that entry must stay until OnWrite pops
    // it. Send may append meanwhile, since a deque's push_back leaves existing elements in place.
    stream_.async_write(boost::asio::buffer(outbox_.front()),
                        [self = this->shared_from_this()](beast::error_code ec, std::size_t) {
                            self->OnWrite(ec);
                        });
}

template <class NextLayer>
void BeastWebSocketSession<NextLayer>::OnWrite(beast::error_code ec) {
    writing_ = false;
    if (ec) {
        Finish(ec.message());
        return;
    }
    outbox_.pop_front();
    if (finished_) {
        return;
    }
    // Each finished write starts the next. With two messages queued when Close is called, both go
    // out before the close frame.
    if (!outbox_.empty()) {
        Write();
    } else if (closeRequested_) {
        CloseWhenFlushed();
    }
}

template <class NextLayer>
void BeastWebSocketSession<NextLayer>::Close() {
    closeRequested_ = true;
    if (open_ && !writing_ && outbox_.empty()) {
        CloseWhenFlushed();
    }
}

template <class NextLayer>
void BeastWebSocketSession<NextLayer>::CloseWhenFlushed() {
    // Close, OnHandshake and OnWrite can each get here for the same request; closing_ lets just
    // one async_close start.
    if (closing_ || finished_) {
        return;
    }
    closing_ = true;
    stream_.async_close(websocket::close_code::normal,
                        [self = this->shared_from_this()](beast::error_code) {
                            self->Finish("", self->stream_.reason().code);
                        });
}

template <class NextLayer>
void BeastWebSocketSession<NextLayer>::Abort() {
    // A message being written stays until its write has ended (with an error now).
    outbox_.erase(writing_ ? std::next(outbox_.begin()) : outbox_.begin(), outbox_.end());
    beast::error_code ignored;
    resolver_.cancel();
    beast::get_lowest_layer(stream_).socket().close(ignored);
    // Once open, the closed socket makes the pending or next read fail, and OnRead then reports
    // the end through Finish.
    if (!open_) {
        // Nothing else may be pending that would report the end.
        Finish("aborted");
    }
}

template <class NextLayer>
void BeastWebSocketSession<NextLayer>::Detach() {
    handlers_ = WebSocketHandlers{};
}

template <class NextLayer>
void BeastWebSocketSession<NextLayer>::Finish(std::string reason, int closeCode) {
    // Closing the socket below makes pending steps complete with errors that lead back here, so
    // only the first reason and code count.
    if (finished_) {
        return;
    }
    finished_ = true;
    // Moved out before the handlers are cleared and called last, so onClose may destroy the
    // handle: the state is already final.
    auto onClose = std::move(handlers_.onClose);
    handlers_ = WebSocketHandlers{};
    beast::error_code ignored;
    beast::get_lowest_layer(stream_).socket().close(ignored);
    if (onClose) {
        onClose(WebSocketClose{closeCode, std::move(reason)});
    }
}

template <class NextLayer>
BeastWebSocket<NextLayer>::BeastWebSocket(std::shared_ptr<BeastWebSocketSession<NextLayer>> session)
    : session_(std::move(session)) {}

template <class NextLayer>
BeastWebSocket<NextLayer>::~BeastWebSocket() {
    // Detached first, so the close that follows cannot notify an owner being destroyed. Queued
    // messages are still sent before the session closes.
    session_->Detach();
    session_->Close();
}

template <class NextLayer>
void BeastWebSocket<NextLayer>::Send(std::string message) {
    session_->Send(std::move(message));
}

template <class NextLayer>
void BeastWebSocket<NextLayer>::Close() {
    session_->Close();
}

template <class NextLayer>
void BeastWebSocket<NextLayer>::Abort() {
    session_->Abort();
}

// The member functions are defined only in this source file, so another stream type needs its own
// instantiation here and an extern declaration in the header.
template class BeastWebSocketSession<beast::tcp_stream>;
template class BeastWebSocketSession<TlsStream>;
template class BeastWebSocket<beast::tcp_stream>;
template class BeastWebSocket<TlsStream>;

}  // namespace bg::platform::net
