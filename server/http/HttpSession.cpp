/*
 * Serves one client connection, plain or TLS, as a loop: DoRead waits for a header, OnHeader and
 * ReadBody complete the request, OnRead hands it to the API, Answer writes the reply, and OnWrite
 * starts the next read or shuts down. A WebSocket upgrade leaves the loop, and StartRelay passes
 * the stream to a RelaySession. The flags waiting_, busy_ and stopping_ steer closing and are
 * touched only on the stream's executor once Run has dispatched there. Each pending operation
 * holds a shared pointer that keeps the session alive.
 */
#include "server/http/HttpSession.h"

#include <boost/asio/dispatch.hpp>
#include <boost/asio/post.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket/rfc6455.hpp>

#include <chrono>
#include <type_traits>

#include "server/http/ApiError.h"
#include "server/relay/RelaySession.h"
#include "server/relay/WebSocketFrames.h"

namespace bg::server {

namespace beast = boost::beast;
namespace http = beast::http;
namespace net = boost::asio;

namespace {

constexpr auto kIdleTimeout = std::chrono::seconds(30);
constexpr std::string_view kRelayPath = "/v1/relay/ws";

}  // namespace

template <class Stream>
HttpSession<Stream>::HttpSession(Stream&& stream, net::io_context& context, HttpDeps deps,
                                 ConnectionQuota::Ticket ticket)
    : stream_(std::move(stream)), io_(context), deps_(deps), ticket_(std::move(ticket)) {
    // The peer may be gone already; the error_code form then yields "unknown" where the other
    // would throw.
    beast::error_code ec;
    const auto endpoint = beast::get_lowest_layer(stream_).socket().remote_endpoint(ec);
    remoteAddress_ = ec ? "unknown" : endpoint.address().to_string();
}

template <class Stream>
HttpSession<Stream>::~HttpSession() {
    deps_.registry.Remove(this);
}

template <class Stream>
void HttpSession<Stream>::Run() {
    // Needs shared_from_this, which does not work inside a constructor, so the session must
    // already be owned by a shared_ptr when Run is called.
    deps_.registry.Add(this->shared_from_this());
    net::dispatch(stream_.get_executor(), [self = this->shared_from_this()] {
        if constexpr (std::is_same_v<Stream, TcpStream>) {
            self->DoRead();
        } else {
            // Counts the handshake as waiting, so CloseIfIdle can also end a client that connects
            // and never completes it.
            self->waiting_ = true;
            beast::get_lowest_layer(self->stream_).expires_after(kIdleTimeout);
            self->stream_.async_handshake(
                net::ssl::stream_base::server,
                beast::bind_front_handler(&HttpSession::OnHandshake, self));
        }
    });
}

template <class Stream>
void HttpSession<Stream>::OnHandshake(beast::error_code ec) {
    if (ec) {
        return;
    }
    DoRead();
}

template <class Stream>
void HttpSession<Stream>::Stop() {
    // Posted because callers may be on another thread. A busy session is left to finish its
    // answer: Answer then drops keep-alive, and DoRead checks the flag again.
    net::post(stream_.get_executor(), [self = this->shared_from_this()] {
        self->stopping_ = true;
        if (!self->busy_) {
            self->CloseSocket();
        }
    });
}

template <class Stream>
void HttpSession<Stream>::CloseIfIdle() {
    net::post(stream_.get_executor(), [self = this->shared_from_this()] {
        // Only a session awaiting a handshake or header qualifies; once a header has arrived, its
        // request is left to complete.
        if (self->waiting_ && !self->busy_) {
            self->CloseSocket();
        }
    });
}

template <class Stream>
void HttpSession<Stream>::CloseSocket() {
    beast::error_code ignored;
    // Closing makes a pending read complete with an error, which OnRead treats as a connection
    // that ended.
    beast::get_lowest_layer(stream_).socket().close(ignored);
}

template <class Stream>
void HttpSession<Stream>::DoRead() {
    if (stopping_) {
        Shutdown();
        return;
    }
    // A parser handles one message only, so each request gets a new one. buffer_ is kept, as it
    // may already hold the start of the next request.
    parser_.emplace();
    parser_->body_limit(kMaxBodyBytes);
    parser_->header_limit(kMaxHeaderBytes);
    waiting_ = true;
    // ReadBody and Answer set no new deadline of their own.
    beast::get_lowest_layer(stream_).expires_after(kIdleTimeout);
    http::async_read_header(stream_, buffer_, *parser_,
                            [self = this->shared_from_this()](beast::error_code ec, std::size_t) {
                                self->OnHeader(ec);
                            });
}

template <class Stream>
void HttpSession<Stream>::OnHeader(beast::error_code ec) {
    waiting_ = false;
    if (ec) {
        // Header failures go through OnRead too, so one place decides between answering and
        // closing.
        OnRead(ec);
        return;
    }
    if (parser_->is_done()) {
        OnRead({});
        return;
    }
    // A client that asks before it sends its body ("Expect: 100-continue") is told to go on.
    const auto expect = parser_->get()[http::field::expect];
    if (beast::iequals(expect, "100-continue")) {
        // Keeps Stop from closing the socket in the middle of this interim reply.
        busy_ = true;
        auto proceed =
            std::make_shared<http::response<http::empty_body>>(http::status::continue_, 11);
        // The write only refers to the message, so the handler captures proceed to keep it alive
        // until the write ends.
        http::async_write(
            stream_, *proceed,
            [self = this->shared_from_this(), proceed](beast::error_code ec, std::size_t) {
                self->busy_ = false;
                if (!ec) {
                    self->ReadBody();
                }
            });
        return;
    }
    ReadBody();
}

template <class Stream>
void HttpSession<Stream>::ReadBody() {
    // The body has mostly come with the header: take it from the buffer without a read.
    beast::error_code ec;
    buffer_.consume(parser_->put(buffer_.data(), ec));
    // need_more only means the buffered bytes ran out before the body did, so it leads to the read
    // below. Other errors and a complete message go straight to OnRead.
    if (ec != http::error::need_more && (ec || parser_->is_done())) {
        OnRead(ec);
        return;
    }
    http::async_read(
        stream_, buffer_, *parser_,
        [self = this->shared_from_this()](beast::error_code ec, std::size_t) { self->OnRead(ec); });
}

template <class Stream>
void HttpSession<Stream>::OnRead(beast::error_code ec) {
    // The peer left, the deadline passed or CloseSocket ran: there is no one to answer.
    if (ec == http::error::end_of_stream || ec == net::error::operation_aborted ||
        ec == beast::error::timeout || ec == net::error::connection_reset ||
        ec == net::error::bad_descriptor) {
        Shutdown();
        return;
    }
    if (ec) {
        // Malformed or oversize input: answer once, then close.
        ApiResponse response =
            ec == http::error::body_limit
                ? ApiError(413, "payload_too_large", "payload too large: the limit is 16384 bytes")
                      .ToResponse()
            : ec == http::error::header_limit
                ? ApiError(431, "bad_request", "bad request: headers too large").ToResponse()
                : ApiError::BadRequest("malformed HTTP request").ToResponse();
        // Counted here because such a request never reaches deps_.api; its route stays
        // "unmatched".
        deps_.context.metrics.CountRequest(response.route, response.status, 0);
        // After malformed input the start of the next request is unknown, so the connection cannot
        // be reused.
        Answer(std::move(response), false);
        return;
    }
    Request request = parser_->release();
    if (beast::websocket::is_upgrade(request)) {
        Upgrade(std::move(request));
        return;
    }
    const std::string_view target(request.target().data(), request.target().size());
    // For "/a?b=1" the path is "/a" and the query starts at 2 + 1 = 3. Without a '?' the path is
    // the whole target, and std::min below keeps substr in range, giving an empty query.
    const std::string_view path = target.substr(0, target.find('?'));
    ApiRequest apiRequest{std::string(request.method_string()),
                          std::string(path),
                          std::string(request[http::field::authorization]),
                          std::move(request.body()),
                          remoteAddress_,
                          std::string(target.substr(std::min(target.size(), path.size() + 1))),
                          std::string(request[http::field::accept_language])};
    const bool keepAlive = request.keep_alive();
    busy_ = true;
    // Without a pool the handler runs right here on the I/O thread.
    if (deps_.blockingPool == nullptr) {
        Answer(deps_.api.Handle(apiRequest), keepAlive);
        return;
    }
    net::post(*deps_.blockingPool,
              [self = this->shared_from_this(), apiRequest = std::move(apiRequest), keepAlive] {
                  ApiResponse response = self->deps_.api.Handle(apiRequest);
                  // The answer goes back to the stream's executor, since the stream and the flags
                  // must not be used from a pool thread.
                  net::post(self->stream_.get_executor(),
                            [self, response = std::move(response), keepAlive]() mutable {
                                self->Answer(std::move(response), keepAlive);
                            });
              });
}

// The checks that take nothing come first and Register last, so no refusal has a count to give
// back.
template <class Stream>
void HttpSession<Stream>::Upgrade(Request request) {
    const std::string_view target(request.target().data(), request.target().size());
    const std::string_view path = target.substr(0, target.find('?'));
    if (path != kRelayPath || deps_.context.role == Role::Api) {
        Answer(ApiError::NotFound("no such route").ToResponse(), false);
        return;
    }
    const auto problem = websocket::UpgradeProblem(request[http::field::sec_websocket_version],
                                                   request[http::field::sec_websocket_key]);
    if (problem) {
        ApiResponse response = ApiError::BadRequest(*problem).ToResponse();
        response.headers.emplace_back("Sec-WebSocket-Version", "13");
        Answer(std::move(response), false);
        return;
    }
    // A new relay connection is refused here, with a status a balancer understands, when
    // the process drains or has its connections; one counted here is the relay's.
    if (deps_.hub.Draining()) {
        Answer(ApiError::Unavailable("draining").ToResponse(), false);
        return;
    }
    if (!deps_.hub.Register(deps_.context.limits.maxRelayConnections)) {
        Answer(ApiError::Unavailable("relay connection limit reached").ToResponse(), false);
        return;
    }
    auto accept =
        std::make_shared<http::response<http::empty_body>>(http::status::switching_protocols, 11);
    accept->set(http::field::server, "backgammon-server");
    accept->set(http::field::upgrade, "websocket");
    accept->set(http::field::connection, "Upgrade");
    accept->set(http::field::sec_websocket_accept,
                websocket::AcceptValue(request[http::field::sec_websocket_key]));
    // From here to the handover Stop must not close the socket, because the relay is about to own
    // it.
    busy_ = true;
    http::async_write(stream_, *accept,
                      [self = this->shared_from_this(), accept](beast::error_code ec, std::size_t) {
                          if (ec) {
                              // No RelaySession will exist to give back the place Register took,
                              // so it is returned here.
                              self->deps_.hub.Unregister();
                              return;
                          }
                          self->StartRelay();
                      });
}

template <class Stream>
void HttpSession<Stream>::StartRelay() {
    // The stream is about to be moved away, so the registry must no longer reach this session with
    // Stop or CloseIfIdle.
    deps_.registry.Remove(this);
    // A client may send its first frames right behind the upgrade request. Those bytes are already
    // in buffer_ and would be lost if not passed on. The view points into this session's buffer,
    // so it is valid only while the session lives.
    const auto leftover = buffer_.cdata();
    const std::string_view early(static_cast<const char*>(leftover.data()), leftover.size());
    const RelayDeps relay{deps_.context, deps_.hub, deps_.lanes};
    // The HTTP deadline would otherwise cut off a relay connection that is meant to last.
    beast::get_lowest_layer(stream_).expires_never();
    if constexpr (std::is_same_v<Stream, TcpStream>) {
        // The relay works on the bare socket.
        std::make_shared<RelaySession<PlainSocket>>(stream_.release_socket(), io_, relay,
                                                    std::move(ticket_), early)
            ->Start();
    } else {
        std::make_shared<RelaySession<Stream>>(std::move(stream_), io_, relay, std::move(ticket_),
                                               early)
            ->Start();
    }
}

template <class Stream>
void HttpSession<Stream>::Answer(ApiResponse response, bool keepAlive) {
    busy_ = true;
    // After Stop this becomes the last answer, and the client is told so by the header.
    keepAlive = keepAlive && !stopping_;
    auto message = std::make_shared<http::response<http::string_body>>(
        static_cast<http::status>(response.status), 11);
    message->set(http::field::server, "backgammon-server");
    if (!response.body.empty()) {
        message->set(http::field::content_type, response.contentType);
    }
    for (const auto& [name, value] : response.headers) {
        message->set(name, value);
    }
    message->body() = std::move(response.body);
    message->keep_alive(keepAlive);
    // Derives Content-Length from the body, so it must follow the line that sets it.
    message->prepare_payload();
    // Holds the message until OnWrite, as async_write keeps only a reference to it.
    response_ = message;
    http::async_write(
        stream_, *message,
        beast::bind_front_handler(&HttpSession::OnWrite, this->shared_from_this(), keepAlive));
}

template <class Stream>
void HttpSession<Stream>::OnWrite(bool keepAlive, beast::error_code ec, std::size_t) {
    busy_ = false;
    response_.reset();
    if (ec) {
        return;
    }
    if (!keepAlive) {
        Shutdown();
        return;
    }
    DoRead();
}

template <class Stream>
void HttpSession<Stream>::Shutdown() {
    beast::error_code ignored;
    if constexpr (std::is_same_v<Stream, TcpStream>) {
        // Closes only the sending side, so an answer already written can still reach the client.
        stream_.socket().shutdown(net::ip::tcp::socket::shutdown_send, ignored);
    } else {
        // A TLS peer that never replies to the closing alert can hold the session for two seconds
        // at most.
        beast::get_lowest_layer(stream_).expires_after(std::chrono::seconds(2));
        stream_.async_shutdown([self = this->shared_from_this()](beast::error_code) {});
    }
}

// The member templates are defined in this source file, so the stream types used elsewhere must be
// instantiated here or linking fails.
template class HttpSession<TcpStream>;
template class HttpSession<TlsStream>;

}  // namespace bg::server
