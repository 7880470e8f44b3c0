#include "server/relay/RelaySession.h"

#include <boost/asio/post.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket/ssl.hpp>

#include "protocol/RelayFrame.h"
#include "server/core/Crypto.h"
#include "server/core/Log.h"
#include "server/relay/AllocationService.h"

namespace bg::server {

namespace beast = boost::beast;
namespace websocket = beast::websocket;
namespace net = boost::asio;
using protocol::FrameType;
using protocol::RelayFrame;

namespace {

constexpr std::uint16_t kProtocolError = 4000;
constexpr std::uint16_t kBindRefused = 4001;
constexpr std::uint16_t kAllocationFull = 4002;
constexpr std::uint16_t kAlreadyBound = 4003;
constexpr std::uint16_t kTimeout = 4008;
constexpr auto kTeardownGrace = std::chrono::seconds(2);

}  // namespace

template <class Stream>
RelaySession<Stream>::RelaySession(Stream&& stream, ServiceContext& context, RelayHub& hub)
    : ws_(std::move(stream)), context_(context), hub_(hub), teardownTimer_(ws_.get_executor()) {}

template <class Stream>
void RelaySession<Stream>::Start(beast::http::request<beast::http::string_body> request) {
    beast::get_lowest_layer(ws_).expires_never();
    websocket::stream_base::timeout timeout{};
    timeout.handshake_timeout = std::chrono::seconds(10);
    timeout.idle_timeout = websocket::stream_base::none();
    timeout.keep_alive_pings = false;
    ws_.set_option(timeout);
    ws_.read_message_max(RelayFrame::kMaxFrameBytes);
    ws_.auto_fragment(false);
    ws_.binary(true);
    ws_.control_callback([this](websocket::frame_type, beast::string_view) {
        lastHeardMs_ = context_.clock.NowMs();
    });
    ws_.async_accept(request,
                     beast::bind_front_handler(&RelaySession::OnAccept, this->shared_from_this()));
}

template <class Stream>
void RelaySession<Stream>::OnAccept(beast::error_code ec) {
    if (ec || !hub_.Register(this->shared_from_this(), context_.limits.maxRelayConnections)) {
        if (!ec) {
            StartClose(1013, "try again later");
            DoRead();
        }
        return;
    }
    startedMs_ = lastHeardMs_ = lastPingMs_ = context_.clock.NowMs();
    nonce_ = crypto::RandomBytes(RelayFrame::kNonceBytes);
    Enqueue(
        std::make_shared<const std::string>(protocol::BuildFrame(FrameType::Challenge, 0, nonce_)));
    DoRead();
}

template <class Stream>
void RelaySession<Stream>::DoRead() {
    ws_.async_read(buffer_,
                   beast::bind_front_handler(&RelaySession::OnRead, this->shared_from_this()));
}

template <class Stream>
void RelaySession<Stream>::OnRead(beast::error_code ec, std::size_t) {
    if (ec) {
        if (ec == websocket::error::message_too_big) {
            Log::Write(LogLevel::Debug, "relay frame too big");
        }
        Finish();
        return;
    }
    lastHeardMs_ = context_.clock.NowMs();
    if (!closeRequested_) {
        if (!ws_.got_binary()) {
            StartClose(websocket::close_code::unknown_data, "binary frames only");
        } else {
            const auto data = buffer_.cdata();
            HandleFrame({static_cast<const char*>(data.data()), data.size()});
        }
    }
    buffer_.consume(buffer_.size());
    DoRead();
}

template <class Stream>
void RelaySession<Stream>::HandleFrame(std::string_view bytes) {
    const auto frame = RelayFrame::ParseFromClient(bytes);
    if (!frame) {
        StartClose(kProtocolError, "malformed frame");
        return;
    }
    switch (frame->type) {
        case FrameType::Bind:
            if (binding_ || binding_pending_) {
                StartClose(kProtocolError, "already bound");
            } else {
                HandleBind(frame->payload);
            }
            return;
        case FrameType::Ping:
            Enqueue(std::make_shared<const std::string>(
                protocol::BuildFrame(FrameType::Pong, 0, frame->payload)));
            return;
        case FrameType::Data: {
            if (!binding_ || (!binding_->IsHost() && frame->peer != RelayHub::kHostId)) {
                StartClose(kProtocolError,
                           binding_ ? "clients send to the host only" : "bind first");
                return;
            }
            auto out = std::make_shared<std::string>(bytes);
            protocol::WriteHeader(out->data(), FrameType::Data, binding_->clientId);
            context_.metrics.CountRelayFrame(bytes.size());
            hub_.Forward(*binding_, frame->peer, std::move(out));
            return;
        }
        default:
            StartClose(kProtocolError, "unexpected frame type");
            return;
    }
}

template <class Stream>
void RelaySession<Stream>::HandleBind(std::string_view payload) {
    binding_pending_ = true;
    // The store may live across the network: the check runs where the context says
    // (off the I/O thread for a blocking store) and its outcome comes back here.
    context_.Run([self = this->shared_from_this(), payload = std::string(payload), nonce = nonce_] {
        BindOutcome outcome = self->TryBind(payload, nonce);
        net::post(self->ws_.get_executor(), [self, outcome = std::move(outcome)]() mutable {
            self->FinishBind(std::move(outcome));
        });
    });
}

template <class Stream>
typename RelaySession<Stream>::BindOutcome RelaySession<Stream>::TryBind(const std::string& payload,
                                                                         const std::string& nonce) {
    const std::string_view bytes(payload);
    const auto idBytes = bytes.substr(0, RelayFrame::kIdBytes);
    const auto connectionData =
        bytes.substr(RelayFrame::kIdBytes, RelayFrame::kConnectionDataBytes);
    const auto mac = bytes.substr(RelayFrame::kIdBytes + RelayFrame::kConnectionDataBytes);
    auto found = context_.store.FindAllocation(std::string(idBytes));
    const std::int64_t now = context_.clock.NowMs();
    // One refusal for every cause, so a prober learns nothing about which part was wrong.
    if (!found.Ok() || now - found.Value().createdMs >= AllocationService::kBindWithinMs ||
        !crypto::ConstantTimeEqual(connectionData, found.Value().connectionData) ||
        !crypto::ConstantTimeEqual(
            mac, crypto::HmacSha256(found.Value().key,
                                    protocol::BindMessage(nonce, idBytes, connectionData)))) {
        return {std::nullopt, kBindRefused, "bind refused"};
    }
    auto bound = hub_.Bind(found.Value(), this->shared_from_this());
    if (bound.Ok()) {
        return {bound.Value(), 0, ""};
    }
    switch (bound.Error()) {
        case StoreError::Full:
            return {std::nullopt, kAllocationFull, "allocation full"};
        case StoreError::AlreadyBound:
            return {std::nullopt, kAlreadyBound, "already bound"};
        default:
            return {std::nullopt, kBindRefused, "bind refused"};
    }
}

template <class Stream>
void RelaySession<Stream>::FinishBind(BindOutcome outcome) {
    binding_pending_ = false;
    auto held = std::move(held_);
    held_.clear();
    if (!outcome.binding) {
        StartClose(outcome.closeCode, outcome.reason);
        return;
    }
    if (closeRequested_ || finished_) {
        hub_.Leave(*outcome.binding);  // gone while the bind was checked
        return;
    }
    binding_ = std::move(outcome.binding);
    // BOUND first, then what others sent while the bind was being checked.
    for (auto& frame : binding_->ownFrames) {
        Enqueue(std::move(frame));
    }
    binding_->ownFrames.clear();
    for (auto& frame : held) {
        Enqueue(std::move(frame));
    }
    Log::Write(LogLevel::Debug, "relay bound",
               {{"client", static_cast<std::int64_t>(binding_->clientId)}});
}

template <class Stream>
void RelaySession<Stream>::Deliver(std::shared_ptr<const std::string> frame) {
    net::post(ws_.get_executor(), [self = this->shared_from_this(), frame = std::move(frame)] {
        self->Enqueue(frame);
    });
}

template <class Stream>
void RelaySession<Stream>::Enqueue(std::shared_ptr<const std::string> frame) {
    if (closeRequested_ || finished_) {
        return;
    }
    if (binding_pending_) {
        held_.push_back(std::move(frame));
        return;
    }
    queuedBytes_ += frame->size();
    if (queuedBytes_ > kMaxQueuedBytes) {
        Log::Write(LogLevel::Warn, "relay peer too slow, dropped");
        Teardown();
        return;
    }
    queue_.push_back(std::move(frame));
    if (!writing_) {
        DoWrite();
    }
}

template <class Stream>
void RelaySession<Stream>::DoWrite() {
    writing_ = true;
    ws_.async_write(net::buffer(*queue_.front()),
                    beast::bind_front_handler(&RelaySession::OnWrite, this->shared_from_this()));
}

template <class Stream>
void RelaySession<Stream>::OnWrite(beast::error_code ec, std::size_t) {
    writing_ = false;
    if (ec) {
        Teardown();
        return;
    }
    queuedBytes_ -= queue_.front()->size();
    queue_.pop_front();
    if (!queue_.empty()) {
        DoWrite();
    } else if (closeRequested_) {
        DoClose();
    }
}

template <class Stream>
void RelaySession<Stream>::Close(std::uint16_t code, std::string reason) {
    net::post(ws_.get_executor(),
              [self = this->shared_from_this(), code, reason = std::move(reason)]() mutable {
                  self->StartClose(code, std::move(reason));
              });
}

template <class Stream>
void RelaySession<Stream>::StartClose(std::uint16_t code, std::string reason) {
    if (closeRequested_ || finished_) {
        return;
    }
    closeRequested_ = true;
    closeReason_ = websocket::close_reason(static_cast<websocket::close_code>(code), reason);
    // The others hear at once; the close frame follows whatever is still queued.
    if (binding_) {
        hub_.Leave(*binding_);
        binding_.reset();
    }
    if (!writing_) {
        DoClose();
    }
    // A peer that never answers the close is cut off after a grace period.
    teardownTimer_.expires_after(kTeardownGrace);
    teardownTimer_.async_wait([self = this->shared_from_this()](beast::error_code ec) {
        if (!ec) {
            self->Teardown();
        }
    });
}

template <class Stream>
void RelaySession<Stream>::DoClose() {
    if (closing_) {
        return;
    }
    closing_ = true;
    ws_.async_close(closeReason_, [self = this->shared_from_this()](beast::error_code) {});
}

template <class Stream>
void RelaySession<Stream>::Teardown() {
    beast::error_code ignored;
    beast::get_lowest_layer(ws_).socket().close(ignored);
    Finish();
}

template <class Stream>
void RelaySession<Stream>::Finish() {
    if (finished_) {
        return;
    }
    finished_ = true;
    teardownTimer_.cancel();
    if (binding_) {
        hub_.Leave(*binding_);
        binding_.reset();
    }
    hub_.Unregister(this);
}

template <class Stream>
void RelaySession<Stream>::Tick(std::int64_t nowMs) {
    net::post(ws_.get_executor(), [self = this->shared_from_this(), nowMs] {
        if (self->closeRequested_ || self->finished_) {
            return;
        }
        if (!self->binding_ && nowMs - self->startedMs_ >= kBindTimeoutMs) {
            self->StartClose(kTimeout, "bind timeout");
        } else if (nowMs - self->lastHeardMs_ >= kSilentDropMs) {
            self->StartClose(kTimeout, "silent too long");
        } else if (nowMs - self->lastPingMs_ >= kPingIntervalMs && !self->pinging_) {
            self->pinging_ = true;
            self->lastPingMs_ = nowMs;
            self->ws_.async_ping({}, [self](beast::error_code) { self->pinging_ = false; });
        }
    });
}

template class RelaySession<beast::tcp_stream>;
template class RelaySession<beast::ssl_stream<beast::tcp_stream>>;

}  // namespace bg::server
