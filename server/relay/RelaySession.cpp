/*
 * Drives a relay WebSocket connection as a chain of asynchronous handlers, with flags deciding
 * what may happen next. Bytes go from OnRead through ProcessInput to HandleMessage, which answers,
 * forwards through the hub or starts a bind; a bind halts parsing until Arrive resumes it. Output
 * gathers in out_ and leaves through Flush and OnWrite, one write at a time. The connection ends
 * in Teardown, either at once or after StartClose has queued a close frame, and each pending
 * handler holds a shared pointer that keeps the session alive.
 */
#include "server/relay/RelaySession.h"

#include <boost/asio/post.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/ssl.hpp>

#include <algorithm>
#include <cstring>
#include <random>

#include "protocol/RelayFrame.h"
#include "server/core/Crypto.h"
#include "server/core/Log.h"

namespace bg::server {

namespace net = boost::asio;
namespace beast = boost::beast;
namespace ws = websocket;
using protocol::FrameType;
using protocol::RelayFrame;

namespace {

constexpr std::uint16_t kProtocolError = 4000;
constexpr std::uint16_t kBindRefused = 4001;
constexpr std::uint16_t kAllocationFull = 4002;
constexpr std::uint16_t kTimeout = 4008;
constexpr std::uint16_t kTooManyDealRequests = 4029;
constexpr std::uint16_t kGoingAway = 1001;
constexpr auto kTeardownGrace = std::chrono::seconds(2);
// Reads ask for at least this much room, more (up to kMaxReadBytes) while the client
// keeps filling it, and back to the least once it is quiet; write buffers grown past
// kKeptBufferBytes by a burst are given back once they have drained.
constexpr std::size_t kMinReadBytes = 1024;
constexpr std::size_t kMaxReadBytes = 64 * 1024;
constexpr std::size_t kKeptBufferBytes = 64 * 1024;

void CloseSocket(PlainSocket& socket) {
    boost::system::error_code ignored;
    socket.close(ignored);
}

void CloseSocket(TlsStream& stream) {
    boost::system::error_code ignored;
    beast::get_lowest_layer(stream).socket().close(ignored);
}

// Each connection pings at its own point of the interval, so the pings of many
// connections do not all fall into one sweep.
std::int64_t PingOffsetMs(std::int64_t intervalMs) {
    // One generator per thread, so connections starting on different I/O threads share no state
    // and need no lock.
    static thread_local std::minstd_rand random{std::random_device{}()};
    // Both bounds are inclusive: an interval of 5000 gives an offset from 0 to 4999. The interval
    // must be at least 1.
    return std::uniform_int_distribution<std::int64_t>(0, intervalMs - 1)(random);
}

// Empties a drained buffer. clear() keeps the capacity for the next batch, so a buffer that grew
// too large is swapped with an empty string to free its memory.
void GiveBack(std::string& buffer) {
    buffer.clear();
    if (buffer.capacity() > kKeptBufferBytes) {
        std::string().swap(buffer);
    }
}

}  // namespace

// The leftover bytes become the first content of in_ and count as already read, so Start() parses
// them before it asks the socket for more.
template <class Stream>
RelaySession<Stream>::RelaySession(Stream stream, net::io_context& context, RelayDeps deps,
                                   ConnectionQuota::Ticket ticket, std::string_view leftover)
    : stream_(std::move(stream)),
      io_(&context),
      deps_(deps),
      ticket_(std::move(ticket)),
      in_(leftover.begin(), leftover.end()),
      filled_(leftover.size()) {}

// ---- start, ticks and closing

template <class Stream>
void RelaySession<Stream>::Start() {
    const std::int64_t now = deps_.service.clock.NowMs();
    startedMs_ = lastHeardMs_ = now;
    nextPingMs_ = now + PingOffsetMs(kPingIntervalMs);
    // Joining the lane comes before the ShuttingDown() check below. ShutAll sets its flag before
    // it posts the sweeps, so a connection that joins too late for the sweep finds the flag set,
    // and one that joins earlier is swept.
    deps_.lanes.Add(*io_, this);
    // The result is kept because Finish() may only call Unregister() for a connection that the hub
    // has counted.
    registered_ = deps_.hub.Register(deps_.service.limits.maxRelayConnections);
    if (!registered_) {
        StartClose(1013, "try again later");
        return;
    }
    if (deps_.lanes.ShuttingDown()) {
        StartClose(kGoingAway, "server shutting down");
        return;
    }
    nonce_ = crypto::RandomBytes(RelayFrame::kNonceBytes);
    Append(FrameType::Challenge, 0, nonce_);
    ProcessInput();
}

template <class Stream>
void RelaySession<Stream>::Tick(std::int64_t nowMs) {
    // A closing connection is left to its teardown timer.
    if (closeRequested_ || finished_) {
        return;
    }
    // A bind still being checked counts as unbound here. A connection started at 1000 is closed by
    // the first tick at or after 11000.
    if (!binding_ && nowMs - startedMs_ >= kBindTimeoutMs) {
        StartClose(kTimeout, "bind timeout");
    } else if (nowMs - lastHeardMs_ >= kSilentDropMs) {
        StartClose(kTimeout, "silent too long");
    } else if (nowMs >= nextPingMs_) {
        // A connection heard within the interval is known to be there: only a quiet one is
        // pinged, so a busy relay does not write a ping to every connection every interval.
        nextPingMs_ = nowMs + kPingIntervalMs;
        // Example: last heard at 3000 with a ping due at 7000 is only 4000 quiet, so nothing is
        // sent and the next check falls at 12000. If still unheard, it is 9000 quiet by then and
        // gets its ping; from 18000 on, a tick drops it.
        if (nowMs - lastHeardMs_ >= kPingIntervalMs) {
            AppendControl(ws::Opcode::Ping, {});
        }
    }
}

template <class Stream>
void RelaySession<Stream>::Shut(std::uint16_t code, const std::string& reason) {
    StartClose(code, reason);
}

// Only posts the work, because the caller may hold a hub lock and StartClose() calls back into the
// hub through LeaveGroup(). The hub first learns of this session in Arrive(), after any move
// between lanes, so io_ is settled by then.
template <class Stream>
void RelaySession<Stream>::Close(std::uint16_t code, std::string reason) {
    net::post(*io_, [self = this->shared_from_this(), code, reason = std::move(reason)] {
        self->StartClose(code, reason);
    });
}

// Starts an orderly close. The first call wins: later ones return at once, so the client sees the
// first code and reason.
template <class Stream>
void RelaySession<Stream>::StartClose(std::uint16_t code, const std::string& reason) {
    if (closeRequested_ || finished_) {
        return;
    }
    // The others hear at once; the close frame follows whatever is still queued.
    LeaveGroup();
    // Must be queued before closeRequested_ is set, since AppendControl() drops everything once
    // that flag is up.
    AppendControl(ws::Opcode::Close, ws::ClosePayload(code, reason));
    closeRequested_ = true;
    // A peer that never answers the close is cut off after a grace period.
    teardownTimer_.emplace(*io_);
    teardownTimer_->expires_after(kTeardownGrace);
    teardownTimer_->async_wait([self = this->shared_from_this()](boost::system::error_code ec) {
        if (!ec) {
            self->Teardown();
        }
    });
    ProcessInput();  // reads on, for the client's answer to the close
}

// Both StartClose() and Finish() come through here; clearing binding_ makes sure the hub is told
// only once.
template <class Stream>
void RelaySession<Stream>::LeaveGroup() {
    if (binding_) {
        deps_.hub.Leave(*binding_);
        binding_.reset();
    }
}

// Ends the connection without a close frame. Closing the socket makes a pending read or write
// complete with an error, and its handler then finds finished_ set and does nothing more.
template <class Stream>
void RelaySession<Stream>::Teardown() {
    if (finished_) {
        return;
    }
    CloseSocket(*stream_);
    Finish();
}

template <class Stream>
void RelaySession<Stream>::Finish() {
    if (finished_) {
        return;
    }
    // Set before the clean-up, so frames that others still deliver are dropped by Append() instead
    // of filling the buffers again.
    finished_ = true;
    if (teardownTimer_) {
        teardownTimer_->cancel();
    }
    LeaveGroup();
    deps_.lanes.Remove(*io_, this);
    if (registered_) {
        deps_.hub.Unregister();
    }
    // What was held for this peer goes back now, not when the last handler lets go.
    ReleaseBuffer();
}

template <class Stream>
void RelaySession<Stream>::ReleaseBuffer() {
    std::string().swap(out_);
    // A write in flight still reads from sending_, so its memory must stay until OnWrite() frees
    // it.
    if (!writing_) {
        std::string().swap(sending_);
    }
    std::vector<char>().swap(in_);
    std::string().swap(fragments_);
    parsed_ = filled_ = 0;
}

// ---- reading

template <class Stream>
void RelaySession<Stream>::ReadMore() {
    if (reading_ || finished_) {
        return;
    }
    // The start of an unfinished frame moves to the front: with 300 of 500 bytes parsed, the last
    // 200 go to offset 0 and filled_ becomes 200. The ranges may overlap, hence memmove.
    if (parsed_ > 0) {
        std::memmove(in_.data(), in_.data() + parsed_, filled_ - parsed_);
        filled_ -= parsed_;
        parsed_ = 0;
    }
    // A read that filled the buffer doubles it, from 1024 to 2048 and so on up to 64 KiB.
    // Shrinking waits until nothing is unparsed, as the replacement buffer starts out blank.
    if (lastReadFilled_ && in_.size() < kMaxReadBytes) {
        in_.resize(std::min(in_.size() * 2, kMaxReadBytes));
    } else if (!lastReadFilled_ && filled_ == 0 && in_.size() > kMinReadBytes) {
        std::vector<char>(kMinReadBytes).swap(in_);
    }
    // Keeps room for a frame that is still incomplete: with 1500 of 2048 bytes filled only 548 are
    // free, so the buffer grows to 4096. An empty buffer becomes 1024.
    if (in_.size() - filled_ < kMinReadBytes) {
        in_.resize(std::max(in_.size() * 2, filled_ + kMinReadBytes));
    }
    reading_ = true;
    stream_->async_read_some(
        net::buffer(in_.data() + filled_, in_.size() - filled_),
        [self = this->shared_from_this()](boost::system::error_code ec, std::size_t bytes) {
            self->OnRead(ec, bytes);
        });
}

template <class Stream>
void RelaySession<Stream>::OnRead(boost::system::error_code ec, std::size_t bytes) {
    reading_ = false;
    if (finished_) {
        return;
    }
    if (ec) {
        Teardown();  // gone: closed, reset or torn down
        return;
    }
    // Compared before filled_ is advanced, as the sum is the end of the data just read.
    lastReadFilled_ = filled_ + bytes == in_.size();
    filled_ += bytes;
    // Bytes of any kind prove the client is there, even part of a frame, so liveness does not
    // depend on pongs.
    lastHeardMs_ = deps_.service.clock.NowMs();
    ProcessInput();
}

// Parses as many whole WebSocket frames as in_ holds, then asks for more input unless the session
// is finished, broken, binding or about to move.
template <class Stream>
void RelaySession<Stream>::ProcessInput() {
    // A frame may lead back here (a close): the loop below carries on with what is left.
    if (processing_) {
        return;
    }
    processing_ = true;
    // A pending bind stops the loop, but a requested close lets it run again so that a close frame
    // already in the buffer is handled. A pending move stops it in either case.
    while (!finished_ && !inputBroken_ && !(bindPending_ && !closeRequested_) && !pendingMove_) {
        const std::string_view unread(in_.data() + parsed_, filled_ - parsed_);
        const ws::HeaderRead head = ws::ReadClientHeader(unread, RelayFrame::kMaxFrameBytes);
        if (head.status == ws::HeaderRead::Status::Refused) {
            Fail(head.closeCode,
                 head.closeCode == ws::kTooBig ? "message too big" : "protocol error");
            break;
        }
        const std::size_t total = head.frame.headerBytes + head.frame.payloadBytes;
        // An incomplete frame stays in the buffer for the next read: a 6-byte header with a
        // 20-byte payload needs 26 unread bytes.
        if (head.status == ws::HeaderRead::Status::NeedMore || unread.size() < total) {
            break;
        }
        char* payload = in_.data() + parsed_ + head.frame.headerBytes;
        // Unmasked in place, so the payload view needs no copy. This must happen once per frame,
        // since applying the mask again would restore the masked bytes.
        ws::Unmask(payload, head.frame.payloadBytes, head.frame.mask);
        // Advanced before the frame is handled: the handler may tear the session down, which
        // resets parsed_ and filled_ to zero, and adding afterwards would undo that.
        parsed_ += total;
        OnWebSocketFrame(head.frame, std::string_view(payload, head.frame.payloadBytes));
    }
    processing_ = false;
    if (!finished_ && !inputBroken_ && !bindPending_ && !pendingMove_) {
        ReadMore();
    }
}

// Control frames are dealt with first and return, so they may arrive between the fragments of a
// message without disturbing it.
template <class Stream>
void RelaySession<Stream>::OnWebSocketFrame(const ws::ClientFrame& frame,
                                            std::string_view payload) {
    switch (frame.opcode) {
        case ws::Opcode::Ping:
            AppendControl(ws::Opcode::Pong, payload);
            return;
        case ws::Opcode::Pong:
            return;  // heard, which is all a pong says
        case ws::Opcode::Close:
            OnPeerClose(payload);
            return;
        case ws::Opcode::Text:
            Fail(ws::kUnacceptableData, "binary frames only");
            return;
        case ws::Opcode::Binary:
        case ws::Opcode::Continuation:
            break;
    }
    const bool continuation = frame.opcode == ws::Opcode::Continuation;
    // Catches both mismatches: a continuation with no message open, and a new binary frame while
    // one is still open.
    if (continuation != messageOpen_) {
        Fail(ws::kProtocolError, "protocol error");
        return;
    }
    if (frame.fin && !continuation) {
        HandleMessage(payload);  // the usual case: a whole message in one frame, in place
        return;
    }
    // The limit applies to the joined message, so many small fragments cannot add up to more than
    // one frame may carry.
    if (fragments_.size() + payload.size() > RelayFrame::kMaxFrameBytes) {
        Fail(ws::kTooBig, "message too big");
        return;
    }
    fragments_.append(payload);
    messageOpen_ = !frame.fin;
    if (frame.fin) {
        // Moved into a local because handling the message can release fragments_, while the view
        // passed on must stay valid until the call returns.
        const std::string message = std::move(fragments_);
        fragments_.clear();
        HandleMessage(message);
    }
}

template <class Stream>
void RelaySession<Stream>::OnPeerClose(std::string_view payload) {
    if (closeRequested_) {
        inputBroken_ = true;
        Teardown();  // the answer to ours
        return;
    }
    // The client closes: answer with its code, then go.
    const std::uint16_t code = ws::CloseCodeOf(payload);
    // 1005 stands for a close frame without a code and may not be sent itself, so it is answered
    // with a normal close.
    Fail(code == 1005 ? ws::kNormalClose : code, "");
}

// Both flags are set before StartClose(), which calls ProcessInput() and must find parsing
// stopped. OnWrite() tears the connection down once out_ has drained. If a close was already under
// way, StartClose() does nothing and its grace timer still applies.
template <class Stream>
void RelaySession<Stream>::Fail(std::uint16_t code, const std::string& reason) {
    // Nothing more is read: the close frame goes out and the connection with it.
    inputBroken_ = true;
    tearAfterWrite_ = true;
    StartClose(code, reason);
}

template <class Stream>
void RelaySession<Stream>::HandleMessage(std::string_view bytes) {
    if (closeRequested_) {
        return;  // closing: what still comes in is dropped
    }
    const auto frame = RelayFrame::ParseFromClient(bytes);
    if (!frame) {
        StartClose(kProtocolError, "malformed frame");
        return;
    }
    switch (frame->type) {
        case FrameType::Bind:
            if (binding_ || bindPending_) {
                StartClose(kProtocolError, "already bound");
            } else {
                HandleBind(frame->payload);
            }
            return;
        // The relay protocol's own ping, apart from the WebSocket one; the payload goes back
        // unchanged.
        case FrameType::Ping:
            Append(FrameType::Pong, 0, frame->payload);
            return;
        case FrameType::Data:
            // The host may address any peer, while others may only address the host. The payload
            // is forwarded as a view into the read or fragment buffer, valid only during this
            // call.
            if (!binding_ || (!binding_->IsHost() && frame->peer != RelayHub::kHostId)) {
                StartClose(kProtocolError,
                           binding_ ? "clients send to the host only" : "bind first");
                return;
            }
            deps_.service.metrics.CountRelayFrame(bytes.size());
            deps_.hub.Forward(*binding_, frame->peer, frame->payload);
            return;
        case FrameType::DealRequest:
        case FrameType::RevealRequest:
            HandleDealing(frame->type);
            return;
        default:
            StartClose(kProtocolError, "unexpected frame type");
            return;
    }
}

// Deal and reveal requests draw on one shared bucket. The bucket is created together with binding_
// in Arrive(), so the check for a binding must come before it is used.
template <class Stream>
void RelaySession<Stream>::HandleDealing(FrameType type) {
    if (!binding_) {
        StartClose(kProtocolError, "bind first");
        return;
    }
    if (!dealRequests_->Take(deps_.service.clock.NowMs())) {
        StartClose(kTooManyDealRequests, "too many deal requests");
        return;
    }
    if (type == FrameType::DealRequest) {
        deps_.hub.Deal(*binding_);
    } else {
        deps_.hub.Reveal(*binding_);
    }
}

// ---- binding

template <class Stream>
void RelaySession<Stream>::HandleBind(std::string_view payload) {
    // Nothing more is read until the store has answered: what waits is bounded by what
    // one read brought in.
    bindPending_ = true;
    net::io_context* origin = io_;
    // Payload and nonce are copied, because the view points into in_, which a teardown can free
    // while the check is running. The answer is posted back to the context where the bind began.
    deps_.service.Run([self = this->shared_from_this(), origin, payload = std::string(payload),
                       nonce = nonce_] {
        auto check = self->deps_.hub.CheckBind(payload, nonce, self->deps_.service.clock.NowMs());
        net::post(*origin, [self, check = std::move(check)]() mutable {
            self->OnBindChecked(std::move(check));
        });
    });
}

// Back on the connection's thread, decides between refusing, binding here and moving to the
// allocation's lane. An allocation that was found but can no longer be used is handed to
// ReleaseLater().
template <class Stream>
void RelaySession<Stream>::OnBindChecked(RelayHub::BindCheck check) {
    if (!check.allocation) {
        bindPending_ = false;
        StartClose(check.closeCode, check.reason);
        return;
    }
    if (closeRequested_ || finished_) {
        bindPending_ = false;
        deps_.hub.ReleaseLater(check.allocation->id);  // gone while the bind was checked
        return;
    }
    net::io_context* home = io_;
    if constexpr (std::is_same_v<Stream, PlainSocket>) {
        const Allocation& a = *check.allocation;
        // A host is placed by its own id and the others by their host's id, so both ends ask
        // LaneFor() with the same string and get the same lane.
        home = &deps_.lanes.LaneFor(a.IsHost() ? a.id : a.hostAllocationId);
    }
    if (home == io_) {
        Arrive(*check.allocation);
        return;
    }
    // While this is set, AfterAppend() starts no write and ProcessInput() starts no read, which
    // leaves the socket idle for the move. If a write is in flight, OnWrite() calls Migrate() when
    // it completes.
    pendingMove_.emplace(home, std::move(*check.allocation));
    if (!writing_) {
        Migrate();
    }
}

// Rebuilds the socket on the home context from its descriptor. It must run on the old thread with
// no read or write pending.
template <class Stream>
void RelaySession<Stream>::Migrate() {
    if constexpr (std::is_same_v<Stream, PlainSocket>) {
        auto [home, allocation] = std::move(*pendingMove_);
        pendingMove_.reset();
        // No operation is pending on the socket: its descriptor moves to the home thread.
        boost::system::error_code ec;
        // The protocol is read before the release, as the new socket object has to be opened with
        // the same address family.
        const auto protocol = stream_->local_endpoint(ec).protocol();
        const int fd = ec ? -1 : stream_->release(ec);
        if (ec || fd < 0) {
            Teardown();
            deps_.hub.ReleaseLater(allocation.id);
            return;
        }
        // Leaves the old lane before io_ changes, because the lane is looked up through io_ and
        // its set belongs to this thread. Joining the new lane is posted for the same reason.
        deps_.lanes.Remove(*io_, this);
        io_ = home;
        stream_.emplace(home->get_executor(), protocol, fd);
        net::post(*home, [self = this->shared_from_this(), allocation = std::move(allocation)] {
            self->deps_.lanes.Add(*self->io_, self.get());
            self->Arrive(allocation);
        });
    }
}

// Runs on the thread where the connection will stay, and joins the hub only now, so frames from
// others find io_ settled.
template <class Stream>
void RelaySession<Stream>::Arrive(const Allocation& allocation) {
    bindPending_ = false;
    if (finished_ || deps_.lanes.ShuttingDown()) {
        // Gone, or the stop's close came while this connection was between lanes.
        deps_.hub.ReleaseLater(allocation.id);
        StartClose(kGoingAway, "server shutting down");
        return;
    }
    auto joined = deps_.hub.Join(allocation, this->shared_from_this());
    if (!joined.Ok()) {
        StartClose(joined.Error() == StoreError::Full ? kAllocationFull : kBindRefused,
                   joined.Error() == StoreError::Full ? "allocation full" : "bind refused");
        return;
    }
    binding_ = std::move(joined.Value());
    // Refilling is measured from the moment of the bind, not from the start of the connection.
    dealRequests_.emplace(kDealRequestBurst, kDealRequestsPerSecond, deps_.service.clock.NowMs());
    // BOUND (with the commitment to the match's dice) first, then who is already there;
    // frames from the others follow.
    Append(FrameType::Bound, binding_->clientId, binding_->group->dealer.Commitment());
    for (std::uint32_t id : binding_->connected) {
        Append(FrameType::Connected, id, {});
    }
    Log::Write(LogLevel::Debug, "relay bound",
               {{"client", static_cast<std::int64_t>(binding_->clientId)}});
    ProcessInput();  // what came in after the BIND
}

// ---- writing

template <class Stream>
void RelaySession<Stream>::Deliver(FrameType type, std::uint32_t peer, std::string_view payload) {
    if (io_->get_executor().running_in_this_thread()) {
        Append(type, peer, payload);
        return;
    }
    net::post(*io_, [self = this->shared_from_this(), type, peer, bytes = std::string(payload)] {
        self->Append(type, peer, bytes);
    });
}

template <class Stream>
void RelaySession<Stream>::Append(FrameType type, std::uint32_t peer, std::string_view payload) {
    if (closeRequested_ || finished_ || tooSlow_) {
        return;
    }
    char header[RelayFrame::kHeaderBytes];
    protocol::WriteHeader(header, type, peer);
    // The WebSocket length covers the relay header as well: a 100-byte payload is announced as
    // kHeaderBytes + 100.
    ws::AppendServerHeader(out_, ws::Opcode::Binary, sizeof header + payload.size());
    out_.append(header, sizeof header).append(payload);
    AfterAppend();
}

template <class Stream>
void RelaySession<Stream>::AppendControl(ws::Opcode opcode, std::string_view payload) {
    if (closeRequested_ || finished_ || tooSlow_) {
        return;
    }
    ws::AppendServerHeader(out_, opcode, payload.size());
    out_.append(payload);
    AfterAppend();
}

template <class Stream>
void RelaySession<Stream>::AfterAppend() {
    // Counts waiting and in-flight bytes together: 700,000 being written plus 400,000 queued
    // exceeds 1,048,576. Once tooSlow_ is set nothing more is appended, so the teardown is posted
    // only once.
    if (out_.size() + sending_.size() > kMaxQueuedBytes) {
        // Cut off without a close frame. Not here: this may run inside the hub's lock.
        tooSlow_ = true;
        Log::Write(LogLevel::Warn, "relay peer too slow, dropped");
        net::post(*io_, [self = this->shared_from_this()] { self->Teardown(); });
        return;
    }
    if (!writing_ && !pendingMove_) {
        Flush();
    }
}

// Swapping gives out_ the drained buffer of the previous write, with its capacity. sending_ must
// not change until OnWrite(), since async_write() reads directly from it.
template <class Stream>
void RelaySession<Stream>::Flush() {
    if (out_.empty() || finished_) {
        return;
    }
    std::swap(out_, sending_);
    writing_ = true;
    net::async_write(
        *stream_, net::buffer(sending_),
        [self = this->shared_from_this()](boost::system::error_code ec, std::size_t bytes) {
            self->OnWrite(ec, bytes);
        });
}

template <class Stream>
void RelaySession<Stream>::OnWrite(boost::system::error_code ec, std::size_t) {
    writing_ = false;
    GiveBack(sending_);
    if (finished_) {
        // GiveBack() may have kept a buffer of up to 64 KiB, which a finished session no longer
        // needs.
        std::string().swap(sending_);
        return;
    }
    if (ec) {
        Teardown();
        return;
    }
    // A waiting move goes first, while the socket is idle; whatever is in out_ is sent from the
    // new thread. Teardown comes last, only when out_ is empty, so the close frame has been
    // written by then.
    if (pendingMove_) {
        Migrate();
    } else if (!out_.empty()) {
        Flush();
    } else if (tearAfterWrite_) {
        Teardown();
    }
}

// The method bodies exist only in this source file, so each stream type in use needs its own
// instantiation here; without it, linking fails.
template class RelaySession<PlainSocket>;
template class RelaySession<TlsStream>;

}  // namespace bg::server
