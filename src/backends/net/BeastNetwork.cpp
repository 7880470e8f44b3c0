/*
 * Sends each request or WebSocket connection over a plain or a TLS stream, chosen by the address's
 * scheme, and drives them from one io_context. Fetch and OpenWebSocket start the work; its
 * completions run later, inside Poll or RunOne. Secure connections share one TLS context, built on
 * first use.
 */
#include "backends/net/BeastNetwork.h"

#include <boost/asio/post.hpp>

#include "backends/net/BeastHttpExchange.h"
#include "backends/net/BeastWebSocket.h"

namespace bg::platform::net {

namespace beast = boost::beast;

namespace {

template <class NextLayer>
std::unique_ptr<WebSocket> OpenSession(NextLayer stream, Url url, WebSocketHandlers handlers) {
    // Start calls shared_from_this, which needs an owning shared_ptr, so the session is made first
    // and started afterwards, not from its constructor.
    auto session = std::make_shared<BeastWebSocketSession<NextLayer>>(
        std::move(stream), std::move(url), std::move(handlers));
    session->Start();
    return std::make_unique<BeastWebSocket<NextLayer>>(std::move(session));
}

}  // namespace

void BeastNetwork::Poll() {
    // An io_context that ran out of work stays stopped, and poll() would then return without
    // running newer completions, so it is restarted first.
    ioContext_.restart();
    ioContext_.poll();
}

void BeastNetwork::RunOne() {
    ioContext_.restart();
    ioContext_.run_one();
}

boost::asio::ssl::context& BeastNetwork::TlsContext() {
    if (!tlsContext_) {
        tlsContext_.emplace(MakeTlsClientContext());
    }
    return *tlsContext_;
}

void BeastNetwork::Fetch(HttpRequest request, std::function<void(HttpResponse)> done) {
    auto url = ParseUrl(request.url);
    if (!url || url->IsWebSocket()) {
        HttpResponse response;
        response.failure = FetchFailure::Broken;
        response.error = "Unsupported service address: " + request.url;
        // Posted, not called here, so a refused address also answers from Poll or RunOne, after
        // Fetch has returned.
        boost::asio::post(ioContext_, [done = std::move(done), response = std::move(response)] {
            done(response);
        });
        return;
    }
    if (url->IsSecure()) {
        std::make_shared<BeastHttpExchange<TlsStream>>(TlsStream(ioContext_, TlsContext()),
                                                       std::move(*url), std::move(request),
                                                       std::move(done))
            ->Start();
    } else {
        std::make_shared<BeastHttpExchange<beast::tcp_stream>>(
            beast::tcp_stream(ioContext_), std::move(*url), std::move(request), std::move(done))
            ->Start();
    }
}

std::unique_ptr<WebSocket> BeastNetwork::OpenWebSocket(std::string url,
                                                       WebSocketHandlers handlers) {
    auto parsed = ParseUrl(url);
    if (!parsed || !parsed->IsWebSocket()) {
        parsed = Url{"ws", "invalid.invalid", "0", "/"};  // fails on resolve, reported as such
    }
    if (parsed->IsSecure()) {
        return OpenSession(TlsStream(ioContext_, TlsContext()), std::move(*parsed),
                           std::move(handlers));
    }
    return OpenSession(beast::tcp_stream(ioContext_), std::move(*parsed), std::move(handlers));
}

}  // namespace bg::platform::net
