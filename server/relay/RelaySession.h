// One relay WebSocket connection after the HTTP upgrade (answered by HttpSession): the
// challenge, the HMAC bind (or the resume of a held seat), then DATA forwarded through the
// hub, the dealing requests (rate-limited per connection), pings and liveness. The
// WebSocket framing is done here (WebSocketFrames), so that frames forwarded to this
// connection are appended to one buffer straight from the sender's read buffer and go out
// together in one write: no allocation per frame, and the memory held for a slow reader
// is exactly what is queued for it.
//
// Threads: every step runs on the connection's I/O thread. A plain connection moves to
// its allocation's lane when its bind has been checked (RelayLanes), so both ends of a
// match share one thread; a TLS connection stays where it was accepted, and frames for it
// from other threads are posted. While a BIND or RESUME is being checked, or a deal is
// being made, nothing more is read (so a DEAL goes out before the asker's next DATA).
// `Stream` is PlainSocket or a TLS stream.
#pragma once

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/core/ServiceContext.h"
#include "server/core/TokenBucket.h"
#include "server/http/ConnectionQuota.h"
#include "server/http/Streams.h"
#include "server/relay/RelayHub.h"
#include "server/relay/RelayLanes.h"
#include "server/relay/RelayPeer.h"
#include "server/relay/WebSocketFrames.h"

namespace bg::server {

struct RelayDeps {
    ServiceContext& service;
    RelayHub& hub;
    RelayLanes& lanes;
};

template <class Stream>
class RelaySession : public RelayPeer,
                     public RelayLanes::Member,
                     public std::enable_shared_from_this<RelaySession<Stream>> {
public:
    // A connection not heard for this long is pinged, at most once an interval.
    static constexpr std::int64_t kPingIntervalMs = 5000;
    static constexpr std::int64_t kSilentDropMs = 15000;
    static constexpr std::int64_t kBindTimeoutMs = 10000;
    // A peer that lets this much pile up unread is cut off.
    static constexpr std::size_t kMaxQueuedBytes = 1 << 20;
    // Deal and reveal requests: a device asks once per throw (a throw takes a few seconds),
    // so it never comes near this; one that floods is closed with 4029.
    static constexpr double kDealRequestBurst = 240;
    static constexpr double kDealRequestsPerSecond = 1;

    // `leftover` is what the client sent after its upgrade request.
    RelaySession(Stream stream, boost::asio::io_context& context, RelayDeps deps,
                 ConnectionQuota::Ticket ticket, std::string_view leftover);

    // Runs once the 101 answer has gone out: CHALLENGE, then the client's frames.
    void Start();

    void Deliver(protocol::FrameType type, std::uint32_t peer, std::string_view payload) override;
    void Close(std::uint16_t code, std::string reason) override;
    void Tick(std::int64_t nowMs) override;
    void Shut(std::uint16_t code, const std::string& reason) override;

private:
    // Reading: WebSocket frames, then relay frames.
    void ReadMore();
    void OnRead(boost::system::error_code ec, std::size_t bytes);
    void ProcessInput();
    void OnWebSocketFrame(const websocket::ClientFrame& frame, std::string_view payload);
    void OnPeerClose(std::string_view payload);
    void HandleMessage(std::string_view bytes);
    void HandleArrival(std::string_view payload, bool resume);
    void HandleDealing(protocol::FrameType type);
    void AfterDealing(bool dealt);
    void OnArrivalChecked(RelayHub::Arrival arrival);
    void Migrate();
    void Arrive(const RelayHub::Arrival& arrival);
    // What a seated connection is told first (see RelayHub::Seated).
    void AppendSeated(const RelayHub::Arrival& arrival, const RelayHub::Seated& seated);

    // Writing: everything queued goes out in one write, the next batch collects meanwhile.
    void Append(protocol::FrameType type, std::uint32_t peer, std::string_view payload);
    void AppendControl(websocket::Opcode opcode, std::string_view payload);
    void AfterAppend();
    void Flush();
    void OnWrite(boost::system::error_code ec, std::size_t bytes);

    void StartClose(std::uint16_t code, const std::string& reason);
    // Closes after a WebSocket protocol error or the client's own close: the close frame,
    // then the socket.
    void Fail(std::uint16_t code, const std::string& reason);
    void LeaveGroup();
    void Teardown();
    void Finish();
    void ReleaseBuffer();

    std::optional<Stream> stream_;
    boost::asio::io_context* io_;
    RelayDeps deps_;
    ConnectionQuota::Ticket ticket_;
    std::optional<boost::asio::steady_timer> teardownTimer_;

    std::vector<char> in_;
    std::size_t parsed_ = 0;       // bytes of in_ handled
    std::size_t filled_ = 0;       // bytes of in_ read
    bool lastReadFilled_ = false;  // the client sends faster than one buffer a read
    std::string fragments_;        // a message sent in several frames, so far
    bool messageOpen_ = false;

    std::string out_;      // frames waiting for the next write
    std::string sending_;  // frames of the write in flight

    bool registered_ = false;
    bool processing_ = false;  // ProcessInput() is running
    bool reading_ = false;
    bool writing_ = false;
    bool bindPending_ = false;
    bool dealPending_ = false;
    RelayHub::Departure departure_ = RelayHub::Departure::Lost;
    bool closeRequested_ = false;
    bool inputBroken_ = false;  // a WebSocket protocol error: nothing more is parsed
    bool tearAfterWrite_ = false;
    bool tooSlow_ = false;
    bool finished_ = false;
    std::optional<std::pair<boost::asio::io_context*, RelayHub::Arrival>> pendingMove_;
    std::string nonce_;
    std::optional<RelayHub::Binding> binding_;
    std::optional<TokenBucket> dealRequests_;  // from the bind on
    std::int64_t startedMs_ = 0;
    std::int64_t lastHeardMs_ = 0;
    std::int64_t nextPingMs_ = 0;
};

}  // namespace bg::server
