/*
 * Runs one HTTP request as a chain of completion handlers, each starting the next step: resolve,
 * connect, write, read. A failed step leaves the chain through Unreachable or Fail, and success
 * and failure alike end in Finish, which hands the result to the caller's callback. Each pending
 * handler holds a shared_ptr to the exchange, so the object lives as long as an operation is
 * outstanding and needs no other owner.
 */
#include "platform/net/BeastHttpExchange.h"

#include <chrono>

namespace bg::platform::net {

namespace beast = boost::beast;
namespace http = boost::beast::http;

namespace {
constexpr auto kRequestTimeout = std::chrono::seconds(10);
}

BeastHttpExchange::BeastHttpExchange(boost::asio::io_context& ioContext, Url url,
                                     HttpRequest request, std::function<void(HttpResponse)> done)
    : url_(std::move(url)), resolver_(ioContext), stream_(ioContext), done_(std::move(done)) {
    request_.method_string(request.method);
    request_.target(url_.target);
    request_.version(11);
    request_.set(http::field::host, url_.host + ":" + url_.port);
    request_.set(http::field::user_agent, "backgammon");
    // Applied after the defaults, and set() replaces a field of the same name, so a caller's
    // header can override Host or User-Agent.
    for (const auto& [name, value] : request.headers) {
        request_.set(name, value);
    }
    if (!request.body.empty()) {
        request_.body() = std::move(request.body);
        if (request_.find(http::field::content_type) == request_.end()) {
            request_.set(http::field::content_type, "application/json");
        }
    }
    // Derives Content-Length from the body, so it has to follow the body assignment.
    request_.prepare_payload();
}

void BeastHttpExchange::Start() {
    resolver_.async_resolve(url_.host, url_.port,
                            [self = shared_from_this()](beast::error_code ec, const auto& results) {
                                self->OnResolve(ec, results);
                            });
}

void BeastHttpExchange::OnResolve(beast::error_code ec,
                                  const boost::asio::ip::tcp::resolver::results_type& results) {
    if (ec) {
        Unreachable(ec);
        return;
    }
    stream_.expires_after(kRequestTimeout);
    stream_.async_connect(results,
                          [self = shared_from_this()](beast::error_code error, const auto&) {
                              self->OnConnect(error);
                          });
}

void BeastHttpExchange::OnConnect(beast::error_code ec) {
    if (ec) {
        Unreachable(ec);
        return;
    }
    beast::error_code ignored;
    stream_.socket().set_option(boost::asio::ip::tcp::no_delay(true), ignored);
    // One 10-second deadline covers the write and the read together, since OnWrite does not renew
    // it: a reply that takes 11 seconds ends as a failure in OnRead.
    stream_.expires_after(kRequestTimeout);
    http::async_write(stream_, request_,
                      [self = shared_from_this()](beast::error_code error, std::size_t) {
                          self->OnWrite(error);
                      });
}

void BeastHttpExchange::OnWrite(beast::error_code ec) {
    if (ec) {
        Fail("sending the request failed", ec);
        return;
    }
    http::async_read(
        stream_, buffer_, response_,
        [self = shared_from_this()](beast::error_code error, std::size_t) { self->OnRead(error); });
}

void BeastHttpExchange::OnRead(beast::error_code ec) {
    if (ec) {
        Fail("reading the response failed", ec);
        return;
    }
    beast::error_code ignored;
    stream_.socket().shutdown(boost::asio::ip::tcp::socket::shutdown_both, ignored);
    HttpResponse response;
    // An HTTP error status is still a response: a 404 arrives as status 404, without going through
    // Fail.
    response.status = static_cast<int>(response_.result_int());
    response.body = std::move(response_.body());
    Finish(std::move(response));
}

void BeastHttpExchange::Unreachable(const beast::error_code& ec) {
    HttpResponse response;
    response.error =
        "Cannot reach destination host " + url_.host + ":" + url_.port + " (" + ec.message() + ")";
    Finish(std::move(response));
}

// Used once the connection stood, so unlike after Unreachable the service may already have
// received the request.
void BeastHttpExchange::Fail(const std::string& what, const beast::error_code& ec) {
    HttpResponse response;
    response.error =
        "Service " + url_.host + ":" + url_.port + ": " + what + " (" + ec.message() + ")";
    Finish(std::move(response));
}

void BeastHttpExchange::Finish(HttpResponse response) {
    // Emptying the member before the call means the callback runs at most once and its captures
    // are released when this function returns.
    auto done = std::move(done_);
    done_ = nullptr;
    if (done) {
        done(std::move(response));
    }
}

}  // namespace bg::platform::net
