// One relay WebSocket connection, after the HTTP upgrade: challenge, bind, then
// forwarding of DATA frames through the hub. Every step runs on the connection's strand.
// `Stream` is the layer under the WebSocket (plain TCP or TLS).
#pragma once

#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "server/core/ServiceContext.h"
#include "server/relay/RelayHub.h"
#include "server/relay/RelayPeer.h"

namespace bg::server {

template <class Stream>
class RelaySession : public RelayPeer, public std::enable_shared_from_this<RelaySession<Stream>> {
public:
    static constexpr std::int64_t kPingIntervalMs = 5000;
    static constexpr std::int64_t kSilentDropMs = 15000;
    static constexpr std::int64_t kBindTimeoutMs = 10000;
    // A peer that lets this much pile up unread is cut off.
    static constexpr std::size_t kMaxQueuedBytes = 1 << 20;

    RelaySession(Stream&& stream, ServiceContext& context, RelayHub& hub);

    void Start(boost::beast::http::request<boost::beast::http::string_body> request);

    void Deliver(std::shared_ptr<const std::string> frame) override;
    void Close(std::uint16_t code, std::string reason) override;
    void Tick(std::int64_t nowMs) override;

private:
    void OnAccept(boost::beast::error_code ec);
    void DoRead();
    void OnRead(boost::beast::error_code ec, std::size_t bytes);
    void HandleFrame(std::string_view bytes);
    struct BindOutcome {
        std::optional<RelayHub::Binding> binding;
        std::uint16_t closeCode = 0;
        std::string reason;
    };
    void HandleBind(std::string_view payload);
    BindOutcome TryBind(const std::string& payload, const std::string& nonce);
    void FinishBind(BindOutcome outcome);
    void Enqueue(std::shared_ptr<const std::string> frame);
    void DoWrite();
    void OnWrite(boost::beast::error_code ec, std::size_t bytes);
    void StartClose(std::uint16_t code, std::string reason);
    void DoClose();
    void Teardown();
    void Finish();

    boost::beast::websocket::stream<Stream> ws_;
    ServiceContext& context_;
    RelayHub& hub_;
    boost::asio::steady_timer teardownTimer_;
    boost::beast::flat_buffer buffer_;
    std::deque<std::shared_ptr<const std::string>> queue_;
    // Frames for this connection that arrive while its bind is being checked.
    std::vector<std::shared_ptr<const std::string>> held_;
    std::size_t queuedBytes_ = 0;
    bool writing_ = false;
    bool pinging_ = false;
    bool closeRequested_ = false;
    bool closing_ = false;
    bool finished_ = false;
    bool binding_pending_ = false;
    boost::beast::websocket::close_reason closeReason_;
    std::string nonce_;
    std::optional<RelayHub::Binding> binding_;
    std::int64_t startedMs_ = 0;
    std::int64_t lastHeardMs_ = 0;
    std::int64_t lastPingMs_ = 0;
};

}  // namespace bg::server
