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
#include "server/relay/RelayCloseCodes.h"

namespace bg::server {

namespace net = boost::asio;
namespace beast = boost::beast;
namespace ws = websocket;
using protocol::FrameType;
using protocol::RelayFrame;

namespace {

namespace close = relay_close;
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
    deps_.lanes.Add(*io_, this);
    registered_ = true;  // by the upgrade, which counted it (HttpSession)
    if (deps_.lanes.ShuttingDown()) {
        StartClose(close::kGoingAway, "server shutting down");
        return;
    }
    nonce_ = crypto::RandomBytes(RelayFrame::kNonceBytes);
    Append(FrameType::Challenge, 0, nonce_);
    ProcessInput();
}

template <class Stream>
void RelaySession<Stream>::Tick(std::int64_t nowMs) {
    if (closeRequested_ || finished_) {
        return;
    }
    if (!binding_ && nowMs - startedMs_ >= kBindTimeoutMs) {
        StartClose(close::kTimeout, "bind timeout");
    } else if (nowMs - lastHeardMs_ >= kSilentDropMs) {
        StartClose(close::kTimeout, "silent too long");
    } else if (nowMs >= nextPingMs_) {
        // A connection heard within the interval is known to be there: only a quiet one is
        // pinged, so a busy relay does not write a ping to every connection every interval.
        nextPingMs_ = nowMs + kPingIntervalMs;
        if (nowMs - lastHeardMs_ >= kPingIntervalMs) {
            AppendControl(ws::Opcode::Ping, {});
        }
    }
}

template <class Stream>
void RelaySession<Stream>::Shut(std::uint16_t code, const std::string& reason) {
    if ((bindPending_ || pendingMove_) && deps_.hub.Draining()) {
        return;  // its seat is being taken: once seated it is told where to go (Arrive)
    }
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

template <class Stream>
void RelaySession<Stream>::LeaveGroup() {
    if (binding_) {
        deps_.hub.Leave(*binding_, departure_);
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

template <class Stream>
void RelaySession<Stream>::ProcessInput() {
    // A frame may lead back here (a close): the loop below carries on with what is left.
    if (processing_) {
        return;
    }
    processing_ = true;
    while (!finished_ && !inputBroken_ && !((bindPending_ || dealPending_) && !closeRequested_) &&
           !pendingMove_) {
        const std::string_view unread(in_.data() + parsed_, filled_ - parsed_);
        const ws::HeaderRead head = ws::ReadClientHeader(unread, RelayFrame::kMaxFrameBytes);
        if (head.status == ws::HeaderRead::Status::Refused) {
            Fail(head.closeCode,
                 head.closeCode == ws::kTooBig ? "message too big" : "protocol error");
            break;
        }
        const std::size_t total = head.frame.headerBytes + head.frame.payloadBytes;
        if (head.status == ws::HeaderRead::Status::NeedMore || unread.size() < total) {
            break;
        }
        char* payload = in_.data() + parsed_ + head.frame.headerBytes;
        ws::Unmask(payload, head.frame.payloadBytes, head.frame.mask);
        parsed_ += total;
        OnWebSocketFrame(head.frame, std::string_view(payload, head.frame.payloadBytes));
    }
    processing_ = false;
    if (!finished_ && !inputBroken_ && !bindPending_ && !dealPending_ && !pendingMove_) {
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
    // The client closes: answer with its code, then go. Only its own normal close gives
    // its seat up; any other (a page going away, an error) keeps it for the grace.
    const std::uint16_t code = ws::CloseCodeOf(payload);
    if (code == ws::kNormalClose) {
        departure_ = RelayHub::Departure::Left;
    }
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
        StartClose(close::kProtocolError, "malformed frame");
        return;
    }
    switch (frame->type) {
        case FrameType::Bind:
        case FrameType::Resume:
            if (binding_ || bindPending_) {
                StartClose(close::kProtocolError, "already bound");
            } else {
                HandleArrival(frame->payload, frame->type == FrameType::Resume);
            }
            return;
        case FrameType::Ping:
            Append(FrameType::Pong, 0, frame->payload);
            return;
        case FrameType::Data:
            if (!binding_ || (!binding_->IsHost() && frame->peer != RelayHub::kHostId)) {
                StartClose(close::kProtocolError,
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
            StartClose(close::kProtocolError, "unexpected frame type");
            return;
    }
}

template <class Stream>
void RelaySession<Stream>::HandleDealing(FrameType type) {
    if (!binding_) {
        StartClose(close::kProtocolError, "bind first");
        return;
    }
    if (!dealRequests_->Take(deps_.service.clock.NowMs())) {
        StartClose(close::kTooManyRequests, "too many deal requests");
        return;
    }
    // Nothing more is read until the deal has gone out (it takes a store call).
    dealPending_ = true;
    deps_.hub.Deal(*binding_, type == FrameType::RevealRequest,
                   [self = this->shared_from_this()](bool dealt) {
                       if (self->io_->get_executor().running_in_this_thread()) {
                           self->AfterDealing(dealt);
                           return;
                       }
                       net::post(*self->io_, [self, dealt] { self->AfterDealing(dealt); });
                   });
}

template <class Stream>
void RelaySession<Stream>::AfterDealing(bool dealt) {
    dealPending_ = false;
    if (!dealt) {
        // The store could not deal: the device takes its seat back and asks again.
        StartClose(close::kTryAgainLater, "try again later");
        return;
    }
    ProcessInput();
}

// ---- arriving: a BIND or a RESUME

template <class Stream>
void RelaySession<Stream>::HandleArrival(std::string_view payload, bool resume) {
    // Nothing more is read until the store has answered: what waits is bounded by what
    // one read brought in.
    bindPending_ = true;
    net::io_context* origin = io_;
    deps_.service.Run([self = this->shared_from_this(), origin, payload = std::string(payload),
                       nonce = nonce_, resume] {
        auto arrival = resume ? self->deps_.hub.CheckResume(payload, nonce, self->ticket_.Address())
                              : self->deps_.hub.CheckBind(payload, nonce);
        net::post(*origin, [self, arrival = std::move(arrival)]() mutable {
            self->OnArrivalChecked(std::move(arrival));
        });
    });
}

template <class Stream>
void RelaySession<Stream>::OnArrivalChecked(RelayHub::Arrival arrival) {
    if (arrival.closeCode != 0) {
        bindPending_ = false;
        StartClose(arrival.closeCode, arrival.reason);
        return;
    }
    if (!arrival.moveTo.empty()) {
        // Another relay process serves the match: the device goes there.
        bindPending_ = false;
        Append(FrameType::Move, 0, arrival.moveTo);
        StartClose(close::kGoingAway, "match moved");
        return;
    }
    if (closeRequested_ || finished_) {
        bindPending_ = false;
        if (!arrival.resume) {
            deps_.hub.ReleaseLater(arrival.allocation->id);  // gone while the bind was checked
        }
        return;
    }
    net::io_context* home = io_;
    if constexpr (std::is_same_v<Stream, PlainSocket>) {
        home = &deps_.lanes.LaneFor(arrival.allocation->HostAllocationId());
    }
    if (home == io_) {
        Arrive(arrival);
        return;
    }
    pendingMove_.emplace(home, std::move(arrival));
    if (!writing_) {
        Migrate();
    }
}

template <class Stream>
void RelaySession<Stream>::Migrate() {
    if constexpr (std::is_same_v<Stream, PlainSocket>) {
        auto [home, arrival] = std::move(*pendingMove_);
        pendingMove_.reset();
        // No operation is pending on the socket: its descriptor moves to the home thread.
        boost::system::error_code ec;
        const auto protocol = stream_->local_endpoint(ec).protocol();
        const int fd = ec ? -1 : stream_->release(ec);
        if (ec || fd < 0) {
            Teardown();
            if (!arrival.resume) {
                deps_.hub.ReleaseLater(arrival.allocation->id);
            }
            return;
        }
        deps_.lanes.Remove(*io_, this);
        io_ = home;
        stream_.emplace(home->get_executor(), protocol, fd);
        net::post(*home, [self = this->shared_from_this(), arrival = std::move(arrival)] {
            self->deps_.lanes.Add(*self->io_, self.get());
            self->Arrive(arrival);
        });
    }
}

template <class Stream>
void RelaySession<Stream>::Arrive(const RelayHub::Arrival& arrival) {
    bindPending_ = false;
    if (finished_ || closeRequested_) {
        // Gone, or the stop's close came while this connection was between lanes.
        if (!arrival.resume) {
            deps_.hub.ReleaseLater(arrival.allocation->id);
        }
        StartClose(close::kGoingAway, "server shutting down");
        return;
    }
    auto seated = deps_.hub.Seat(arrival, this->shared_from_this());
    if (!seated) {
        StartClose(close::kSeatGone, "seat gone");  // the match ended meanwhile
        return;
    }
    binding_ = seated->binding;
    dealRequests_.emplace(kDealRequestBurst, kDealRequestsPerSecond, deps_.service.clock.NowMs());
    AppendSeated(arrival, *seated);
    Log::Write(LogLevel::Debug, arrival.resume ? "relay resumed" : "relay bound",
               {{"client", static_cast<std::int64_t>(binding_->clientId)}});
    if (deps_.hub.Draining()) {
        // Seated while this process drains: the device goes on at once.
        const std::string target = deps_.hub.DrainTarget(arrival.allocation->HostAllocationId());
        if (!target.empty()) {
            Append(FrameType::Move, 0, target);
        }
        StartClose(close::kGoingAway, "server shutting down");
        return;
    }
    ProcessInput();  // what came in after the BIND
}

template <class Stream>
void RelaySession<Stream>::AppendSeated(const RelayHub::Arrival& arrival,
                                        const RelayHub::Seated& seated) {
    const std::uint32_t id = seated.binding.clientId;
    if (!arrival.resume) {
        // BOUND (with the commitment to the match's dice), the seat secret (to a device
        // that can resume), then who is already there; frames from the others follow.
        Append(FrameType::Bound, id, seated.commitment);
        if (arrival.resumable) {
            Append(FrameType::Seat, id, arrival.secret);
        }
    }
    // A resume: the deals (and the seed) the device has not seen, the others, then RESUMED
    // and what was kept for the seat.
    for (std::size_t i = 0; i < seated.deals.size(); ++i) {
        Append(FrameType::Deal, seated.dealAskers[i], protocol::DealPayload(seated.deals[i]));
    }
    if (seated.seed) {
        Append(FrameType::Reveal, id, *seated.seed);
    }
    for (std::uint32_t other : seated.connected) {
        Append(FrameType::Connected, other, {});
    }
    for (const auto& [other, graceLeftMs] : seated.absent) {
        Append(FrameType::Absent, other,
               protocol::Uint32Bytes(static_cast<std::uint32_t>(graceLeftMs)));
    }
    if (arrival.resume) {
        Append(FrameType::Resumed, id, seated.commitment);
        for (const auto& [source, payload] : seated.held) {
            Append(FrameType::Data, source, payload);
        }
    }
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
