#pragma once
// Desktop (and headless) network backend: HTTP requests and WebSocket connections over
// Boost.Beast on one Asio io_context that is only ever run by Poll(), so every completion
// happens on the thread that polls. Plain http:// and ws:// only (the service runs on
// loopback or behind a TLS-terminating proxy).
//
// WebSocket handles must be destroyed before the BeastNetwork that opened them.

#include <boost/asio/io_context.hpp>

#include "platform/Network.h"

namespace bg::platform::net {

class BeastNetwork final : public platform::Network {
public:
    BeastNetwork() = default;
    BeastNetwork(const BeastNetwork&) = delete;
    BeastNetwork& operator=(const BeastNetwork&) = delete;

    void Poll() override;
    void Fetch(HttpRequest request, std::function<void(HttpResponse)> done) override;
    std::unique_ptr<WebSocket> OpenWebSocket(std::string url, WebSocketHandlers handlers) override;

private:
    boost::asio::io_context ioContext_;
};

}  // namespace bg::platform::net
