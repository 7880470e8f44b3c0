/*
 * Carries out one HTTP request, from connecting to handing over the response. The constructor
 * builds the request, Start opens the connection, and OnOpened, OnWrite and OnRead follow as the
 * asynchronous steps complete. Success and failure both end in Finish, which runs the caller's
 * callback. The handlers hold a shared pointer to the exchange, which keeps it alive between
 * steps, so it must be owned by a shared_ptr before Start.
 */
#include "backends/net/BeastHttpExchange.h"

#include <boost/beast/ssl.hpp>
#include <chrono>

#include "backends/net/BeastConnect.h"

namespace bg::platform::net {

namespace beast = boost::beast;
namespace http = boost::beast::http;

namespace {
constexpr std::chrono::seconds kRequestTimeout(10);
}

// `url` and `stream` are moved from first, so later code reads `url_` and `stream_` instead.
// `stream_` must be declared before `resolver_`, which takes its executor.
template <class Stream>
BeastHttpExchange<Stream>::BeastHttpExchange(Stream stream, Url url, HttpRequest request,
                                             std::function<void(HttpResponse)> done)
    : url_(std::move(url)),
      stream_(std::move(stream)),
      resolver_(stream_.get_executor()),
      done_(std::move(done)) {
    request_.method_string(request.method);
    request_.target(url_.target);
    request_.version(11);
    request_.set(http::field::host, url_.host + ":" + url_.port);
    request_.set(http::field::user_agent, "backgammon");
    // set replaces a field of the same name, so a caller's header wins over the defaults above.
    for (const auto& [name, value] : request.headers) {
        request_.set(name, value);
    }
    if (!request.body.empty()) {
        request_.body() = std::move(request.body);
        if (request_.find(http::field::content_type) == request_.end()) {
            request_.set(http::field::content_type, "application/json");
        }
    }
    // Derives the Content-Length from the body, so it must come after the body is set.
    request_.prepare_payload();
}

template <class Stream>
void BeastHttpExchange<Stream>::Start() {
    OpenConnection(stream_, resolver_, url_, kRequestTimeout,
                   [self = this->shared_from_this()](std::string failure) {
                       self->OnOpened(std::move(failure));
                   });
}

template <class Stream>
void BeastHttpExchange<Stream>::OnOpened(std::string failure) {
    if (!failure.empty()) {
        // Nothing of the request has been written: over TLS the token never leaves before
        // the server's certificate has been checked.
        Finish(HttpResponse{0, "", FetchFailure::Unreachable, std::move(failure)});
        return;
    }
    // A fresh limit replaces what connecting left over; writing and reading share these 10
    // seconds, as OnWrite does not renew it.
    beast::get_lowest_layer(stream_).expires_after(kRequestTimeout);
    http::async_write(stream_, request_,
                      [self = this->shared_from_this()](beast::error_code error, std::size_t) {
                          self->OnWrite(error);
                      });
}

template <class Stream>
void BeastHttpExchange<Stream>::OnWrite(beast::error_code ec) {
    if (ec) {
        Fail("sending the request failed", ec);
        return;
    }
    http::async_read(stream_, buffer_, response_,
                     [self = this->shared_from_this()](beast::error_code error, std::size_t) {
                         self->OnRead(error);
                     });
}

template <class Stream>
void BeastHttpExchange<Stream>::OnRead(beast::error_code ec) {
    if (ec) {
        Fail("reading the response failed", ec);
        return;
    }
    // The whole response has arrived; closing the socket ends the exchange (a TLS close
    // notification would only cost another round trip).
    beast::error_code ignored;
    beast::get_lowest_layer(stream_).socket().shutdown(boost::asio::ip::tcp::socket::shutdown_both,
                                                       ignored);
    HttpResponse response;
    // An error status such as 404 or 500 is still a finished exchange; Fail is for a request or
    // response that did not get through whole.
    response.status = static_cast<int>(response_.result_int());
    response.body = std::move(response_.body());
    Finish(std::move(response));
}

// The connection was already open, so the server may have acted on the request; Broken tells this
// apart from Unreachable.
template <class Stream>
void BeastHttpExchange<Stream>::Fail(const std::string& what, const beast::error_code& ec) {
    HttpResponse response;
    response.failure = FetchFailure::Broken;
    response.error =
        "Service " + url_.host + ":" + url_.port + ": " + what + " (" + ec.message() + ")";
    Finish(std::move(response));
}

template <class Stream>
void BeastHttpExchange<Stream>::Finish(HttpResponse response) {
    // Emptying `done_` first makes a second call do nothing, and what the callback holds is
    // released when this returns. The assignment is needed because the state of a moved-from
    // std::function is unspecified.
    auto done = std::move(done_);
    done_ = nullptr;
    if (done) {
        done(std::move(response));
    }
}

template class BeastHttpExchange<beast::tcp_stream>;
template class BeastHttpExchange<TlsStream>;

}  // namespace bg::platform::net
