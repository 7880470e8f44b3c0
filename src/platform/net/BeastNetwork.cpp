/*
 * Starts HTTP requests and WebSocket sessions on one io_context and lets Poll run their
 * completions. Fetch and OpenWebSocket only begin the work: even an unusable address is reported
 * from Poll, not from inside the call that named it.
 */
#include "platform/net/BeastNetwork.h"

#include <boost/asio/post.hpp>

#include "platform/net/BeastHttpExchange.h"
#include "platform/net/BeastWebSocket.h"

namespace bg::platform::net {

void BeastNetwork::Poll() {
    // Once poll() runs out of work the context counts as stopped and would run nothing more, so
    // requests started later need this restart to make progress.
    ioContext_.restart();
    ioContext_.poll();
}

void BeastNetwork::Fetch(HttpRequest request, std::function<void(HttpResponse)> done) {
    auto url = ParseUrl(request.url);
    if (!url || url->scheme != "http") {
        HttpResponse response;
        response.error = "Unsupported service address: " + request.url;
        boost::asio::post(ioContext_, [done = std::move(done), response = std::move(response)] {
            done(response);
        });
        return;
    }
    // The temporary shared_ptr ends with this statement; from then on the handler queued by Start
    // keeps the exchange alive.
    std::make_shared<BeastHttpExchange>(ioContext_, std::move(*url), std::move(request),
                                        std::move(done))
        ->Start();
}

std::unique_ptr<WebSocket> BeastNetwork::OpenWebSocket(std::string url,
                                                       WebSocketHandlers handlers) {
    auto parsed = ParseUrl(url);
    if (!parsed || parsed->scheme != "ws") {
        parsed = Url{"ws", "invalid.invalid", "0", "/"};  // fails on resolve, reported as such
    }
    auto session = std::make_shared<BeastWebSocketSession>(ioContext_, std::move(*parsed),
                                                           std::move(handlers));
    session->Start();
    return std::make_unique<BeastWebSocket>(std::move(session));
}

}  // namespace bg::platform::net
