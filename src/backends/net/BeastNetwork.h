#pragma once
// Desktop (and headless) network backend: HTTP requests and WebSocket connections over
// Boost.Beast on one Asio io_context that is only ever run by Poll(), so every completion
// happens on the thread that polls. http:// and ws://, and https:// and wss:// over TLS
// (TlsClient: the system's trusted certificates, the host name checked).
//
// WebSocket handles must be destroyed before the BeastNetwork that opened them.

#include <boost/asio/io_context.hpp>
#include <boost/asio/ssl/context.hpp>
#include <optional>

#include "platform/Network.h"

namespace bg::platform::net {

class BeastNetwork final : public platform::Network {
public:
    BeastNetwork() = default;
    BeastNetwork(const BeastNetwork&) = delete;
    BeastNetwork& operator=(const BeastNetwork&) = delete;

    void Poll() override;
    // Blocks until one completion has run; returns at once when nothing is under way. For a
    // caller with nothing else to do until an answer arrives.
    void RunOne();
    void Fetch(HttpRequest request, std::function<void(HttpResponse)> done) override;
    std::unique_ptr<WebSocket> OpenWebSocket(std::string url, WebSocketHandlers handlers) override;

private:
    // Made at the first secure connection, so the trusted certificates are read only then.
    boost::asio::ssl::context& TlsContext();

    // Declared first, so that it outlives every connection the io_context still holds.
    std::optional<boost::asio::ssl::context> tlsContext_;
    boost::asio::io_context ioContext_;
};

}  // namespace bg::platform::net
