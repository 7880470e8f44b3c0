#pragma once
// A WebSocket client connection over Boost.Beast, plain (ws) or over TLS (wss). The session
// object lives as long as an asynchronous step is pending on it; the handle handed to the
// caller only forwards to it and detaches the caller's handlers when it is destroyed, so no
// notification reaches an owner that has gone. `NextLayer` is `beast::tcp_stream` or
// `TlsStream`.

#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <deque>
#include <memory>
#include <string>

#include "backends/net/TlsClient.h"
#include "backends/net/Url.h"
#include "platform/Network.h"

namespace bg::platform::net {

template <class NextLayer>
class BeastWebSocketSession
    : public std::enable_shared_from_this<BeastWebSocketSession<NextLayer>> {
public:
    BeastWebSocketSession(NextLayer stream, Url url, WebSocketHandlers handlers);
    void Start();
    void Send(std::string message);
    void Close();
    void Abort();
    void Detach();

private:
    void OnOpened(std::string failure);
    void OnHandshake(boost::beast::error_code ec);
    void Read();
    void OnRead(boost::beast::error_code ec);
    void Write();
    void OnWrite(boost::beast::error_code ec);
    void CloseWhenFlushed();
    // `closeCode`: the server's, when its close frame came (0 otherwise).
    void Finish(std::string reason, int closeCode = 0);

    Url url_;
    boost::beast::websocket::stream<NextLayer> stream_;
    boost::asio::ip::tcp::resolver resolver_;
    boost::beast::flat_buffer readBuffer_;
    std::deque<std::string> outbox_;
    WebSocketHandlers handlers_;
    bool open_ = false;
    bool writing_ = false;
    bool closeRequested_ = false;
    bool closing_ = false;
    bool finished_ = false;
};

template <class NextLayer>
class BeastWebSocket final : public platform::WebSocket {
public:
    explicit BeastWebSocket(std::shared_ptr<BeastWebSocketSession<NextLayer>> session);
    ~BeastWebSocket() override;
    BeastWebSocket(const BeastWebSocket&) = delete;
    BeastWebSocket& operator=(const BeastWebSocket&) = delete;

    void Send(std::string message) override;
    void Close() override;
    void Abort() override;

private:
    std::shared_ptr<BeastWebSocketSession<NextLayer>> session_;
};

extern template class BeastWebSocketSession<boost::beast::tcp_stream>;
extern template class BeastWebSocketSession<TlsStream>;
extern template class BeastWebSocket<boost::beast::tcp_stream>;
extern template class BeastWebSocket<TlsStream>;

}  // namespace bg::platform::net
