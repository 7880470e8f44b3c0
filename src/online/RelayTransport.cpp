/*
 * Holds a device's seat at a relay over a WebSocket and takes it back after the connection drops.
 * Connect or Resume opens the socket, the relay's challenge is answered with a bind or a resume,
 * and a Bound or Resumed frame makes the state Linked. Outgoing messages are numbered and kept by
 * one RelayLink per peer, and frames wait in outbox_ until Update flushes them. A close goes
 * through OnClosed to Retry, which sets when Update tries again, until the grace ends and Lose
 * reports it. Relay data must be set before Connect.
 */
#include "online/RelayTransport.h"

#include <algorithm>

#include "online/Sha256.h"
#include "protocol/RelayFrame.h"

namespace bg {

namespace {

using protocol::FrameType;
using protocol::RelayFrame;

// After this many failed attempts on the relay it knew, the transport asks the service which
// relay serves its match now, before every attempt.
constexpr int kAttemptsBeforeAsking = 2;
// The service's answer is waited for this long; then the known relay is tried again.
constexpr double kLocatorSeconds = 5;

// The waits between attempts to take the seat back: at once, then a quarter, then every half
// second (a killed relay is taken for gone 1.5 s after its last sign of life).
double RetryDelay(int failedAttempts) {
    constexpr double kDelays[] = {0, 0.25};
    return failedAttempts < 2 ? kDelays[failedAttempts] : 0.5;
}

// Close codes after which the seat is not taken back: the host left (1000), the bind was
// refused (4001 to 4003, 4005), the secret refused (4004), the seat given up (4006), or a
// newer connection took the seat (4007).
bool EndsTheSeat(int code) {
    // Other codes, such as 1006 for a connection that broke off, lead OnClosed to Retry instead of
    // Lose.
    return code == 1000 || (code >= 4001 && code <= 4007);
}

std::string CloseText(const platform::WebSocketClose& close) {
    if (close.code != 0) {
        return "the relay closed the connection (" + std::to_string(close.code) + ")";
    }
    return close.reason.empty() ? "relay connection closed" : close.reason;
}

std::string DigestBytes(const Sha256::Digest& digest) {
    return std::string(reinterpret_cast<const char*>(digest.data()), digest.size());
}

std::optional<RelayTransport::RelayAddress> ParseAddress(std::string_view text) {
    // The last colon splits the text, so earlier colons stay in the host part. An empty host is
    // refused.
    const auto colon = text.rfind(':');
    if (colon == std::string_view::npos || colon == 0) {
        return std::nullopt;
    }
    unsigned port = 0;
    for (const char c : text.substr(colon + 1)) {
        // Testing the port before it is multiplied keeps it from overflowing: it can reach 655359
        // at most, and the next digit is then refused. The check after the loop catches a last
        // digit that went over, and an empty port, which leaves 0.
        if (c < '0' || c > '9' || port > 65535) {
            return std::nullopt;
        }
        port = port * 10 + static_cast<unsigned>(c - '0');
    }
    if (port == 0 || port > 65535) {
        return std::nullopt;
    }
    return RelayTransport::RelayAddress{std::string(text.substr(0, colon)),
                                        static_cast<std::uint16_t>(port)};
}

}  // namespace

// Replaces the whole relay data and leaves allocationId empty, so SetAllocationId has to come
// after this call. While the id is empty, Attempt does not ask the locator.
void RelayTransport::SetHostRelayData(const std::string& ipv4, std::uint16_t port,
                                      const std::string& path, const std::string& allocationIdBytes,
                                      const std::string& key, const std::string& connectionData,
                                      bool isSecure) {
    relayData_ = RelayServerData{ipv4,     port,  path, allocationIdBytes, key, connectionData, "",
                                 isSecure, false, ""};
}

void RelayTransport::SetClientRelayData(const std::string& ipv4, std::uint16_t port,
                                        const std::string& path,
                                        const std::string& allocationIdBytes,
                                        const std::string& key, const std::string& connectionData,
                                        const std::string& hostConnectionData, bool isSecure) {
    relayData_ = RelayServerData{
        ipv4,     port, path, allocationIdBytes, key, connectionData, hostConnectionData,
        isSecure, true, ""};
}

void RelayTransport::SetAllocationId(const std::string& allocationId) {
    if (relayData_) {
        relayData_->allocationId = allocationId;
    }
}

// The check comes before Disconnect, so a refused call leaves the present state as it is.
// Disconnect keeps relayData_, which Open needs.
bool RelayTransport::Connect(Events events) {
    if (!relayData_) {
        return false;
    }
    Disconnect();
    events_ = std::move(events);
    state_ = LinkState::Connecting;
    graceEndsAt_ = now_ + kGraceSeconds;
    Open();
    return true;
}

// Carries on a seat from what Save returned. Disconnect must run before the fields are filled,
// because its Reset clears them. With the secret in place, the relay's challenge is answered with
// Resume rather than Bind.
bool RelayTransport::Resume(Resumable saved, Events events) {
    if (saved.seatSecret.empty()) {
        return false;
    }
    Disconnect();
    relayData_ = std::move(saved.relay);
    secret_ = std::move(saved.seatSecret);
    ownId_ = saved.ownId;
    dealsSeen_ = saved.dealsSeen;
    dealRequestsUnanswered_ = saved.dealRequestsUnanswered;
    revealAsked_ = saved.revealAsked;
    // Peers are not saved on their own: each saved link brings back its peer. OnResumed later
    // removes those the relay did not mention.
    for (auto& [peerId, link] : saved.links) {
        links_.emplace(peerId, RelayLink(std::move(link)));
        peers_[peerId];
    }
    events_ = std::move(events);
    state_ = LinkState::Resuming;
    graceEndsAt_ = now_ + kGraceSeconds;
    Open();
    return true;
}

void RelayTransport::Open() {
    const RelayServerData& data = *relayData_;
    bound_ = false;
    outbox_.clear();  // frames of an earlier connection are not this one's
    const std::string scheme = data.isSecure ? "wss://" : "ws://";
    // The path follows the port directly, so it has to bring its own leading slash.
    const std::string url = scheme + data.ipv4 + ":" + std::to_string(data.port) + data.path;
    platform::WebSocketHandlers handlers;
    handlers.onMessage = [this](std::string bytes) { OnMessage(bytes); };
    handlers.onClose = [this](platform::WebSocketClose close) { OnClosed(close); };
    socket_ = network_.OpenWebSocket(url, std::move(handlers));
}

// Without a socket the frame is dropped. Callers lose nothing by it, since messages stay in their
// link and deal and reveal requests are remembered in fields, to be sent again once the seat is
// back.
void RelayTransport::Write(std::string frame) {
    if (socket_) {
        outbox_.push_back(std::move(frame));
    }
}

// Sends the queued frames in order. With save set, beforeSending_ runs once before the first frame
// leaves, so state can be stored before another device sees its effects; Update asks for this,
// Disconnect does not.
void RelayTransport::Flush(bool save) {
    if (outbox_.empty() || !socket_) {
        return;
    }
    if (save && beforeSending_) {
        beforeSending_();
    }
    for (std::string& frame : outbox_) {
        socket_->Send(std::move(frame));
    }
    outbox_.clear();
}

// The link numbers and keeps the message before the connection is looked at. If the peer is away,
// not yet connected, or this device is not bound, nothing is written now and SendAllKept delivers
// it later.
void RelayTransport::Send(std::uint32_t peerId, std::string bytes) {
    if (state_ == LinkState::Idle || state_ == LinkState::Lost) {
        return;
    }
    auto payload = links_[peerId].Send(bytes);
    if (!payload) {
        Lose("too many messages the other device has not acknowledged");
        return;
    }
    const auto peer = peers_.find(peerId);
    if (bound_ && peer != peers_.end() && !peer->second.away) {
        Write(protocol::BuildFrame(FrameType::Data, peerId, *payload));
    }
}

// Counted even when not bound, because SendDealingRequests sends one frame per unanswered request
// after Bound or Resumed. Three requests made while reconnecting become three frames.
void RelayTransport::RequestDeal() {
    if (state_ == LinkState::Idle || state_ == LinkState::Lost) {
        return;
    }
    ++dealRequestsUnanswered_;
    if (bound_) {
        Write(protocol::BuildFrame(FrameType::DealRequest, 0));
    }
}

void RelayTransport::RequestReveal() {
    if (state_ == LinkState::Idle || state_ == LinkState::Lost) {
        return;
    }
    revealAsked_ = true;
    if (bound_) {
        Write(protocol::BuildFrame(FrameType::RevealRequest, 0));
    }
}

void RelayTransport::SendDealingRequests() {
    for (std::uint32_t i = 0; i < dealRequestsUnanswered_; ++i) {
        Write(protocol::BuildFrame(FrameType::DealRequest, 0));
    }
    if (revealAsked_ && !revealed_) {
        Write(protocol::BuildFrame(FrameType::RevealRequest, 0));
    }
}

void RelayTransport::SendAllKept(std::uint32_t peerId) {
    for (std::string& payload : links_[peerId].Unacknowledged()) {
        Write(protocol::BuildFrame(FrameType::Data, peerId, payload));
    }
}

// Clears what belongs to one seat but keeps relayData_, events_ and state_, which the callers
// handle. Raising generation_ makes a locator answer that is still on its way count as too late.
void RelayTransport::Reset() {
    ++generation_;
    outbox_.clear();
    socket_.reset();
    ownId_ = 0;
    secret_.clear();
    bound_ = false;
    dealsSeen_ = 0;
    dealRequestsUnanswered_ = 0;
    revealAsked_ = false;
    revealed_ = false;
    links_.clear();
    peers_.clear();
    failedAttempts_ = 0;
    moveTo_.reset();
    locating_ = false;
}

void RelayTransport::Disconnect() {
    // What was queued goes out first (nothing to keep: this device leaves its seat), then
    // destroying the handle detaches our handlers and closes (1000) once it has been written.
    Flush(false);
    Reset();
    events_ = Events{};
    state_ = LinkState::Idle;
}

void RelayTransport::Shutdown() {
    Disconnect();
    relayData_.reset();
}

void RelayTransport::Abort() {
    if (socket_) {
        socket_->Abort();
    }
}

void RelayTransport::Lose(const std::string& reason) {
    // The callback is moved out before events_ is cleared and runs last, when the state is already
    // Lost, so it finds the transport settled and may call Connect again.
    auto onLost = std::move(events_.onLost);
    Reset();
    events_ = Events{};
    state_ = LinkState::Lost;
    if (onLost) {
        onLost(reason);
    }
}

// Zero while Connecting too, although the first connection has the same kind of deadline.
double RelayTransport::GraceLeftSeconds() const {
    return state_ == LinkState::Resuming ? std::max(0.0, graceEndsAt_ - now_) : 0.0;
}

// Gives nothing until the relay has sent a seat secret. revealed_ is not part of it, so a restored
// device that had asked for the reveal asks again.
std::optional<RelayTransport::Resumable> RelayTransport::Save() const {
    if (secret_.empty() || !relayData_) {
        return std::nullopt;
    }
    Resumable saved{*relayData_,  secret_, ownId_, dealsSeen_, dealRequestsUnanswered_,
                    revealAsked_, {}};
    for (const auto& [peerId, link] : links_) {
        saved.links.emplace(peerId, link.Save());
    }
    return saved;
}

// ---- losing the connection and taking the seat back

void RelayTransport::OnClosed(const platform::WebSocketClose& close) {
    outbox_.clear();  // what the connection did not take is sent again after the resume
    socket_.reset();
    bound_ = false;
    if (state_ == LinkState::Idle || state_ == LinkState::Lost) {
        return;
    }
    if (EndsTheSeat(close.code)) {
        Lose(CloseText(close));
        return;
    }
    Retry(CloseText(close));
}

void RelayTransport::Retry(const std::string& why) {
    // Only the step out of Linked starts a new grace period. Later failures share that deadline,
    // so a relay that keeps closing connections cannot prolong it.
    if (state_ == LinkState::Linked) {
        state_ = LinkState::Resuming;
        graceEndsAt_ = now_ + kGraceSeconds;
        failedAttempts_ = 0;
        if (events_.onLinkState) {
            events_.onLinkState(state_);
        }
    } else if (now_ >= graceEndsAt_) {
        Lose("the seat was lost: " + why);
        return;
    }
    if (moveTo_) {
        nextAttemptAt_ = now_;  // sent on by the relay: at once
        return;
    }
    // The delay is read before the count goes up, so after a loss the waits are 0, 0.25, then 0.5
    // seconds. The lost connection itself counts: the first new attempt sees a count of 1 and uses
    // the known relay, the second sees 2 and asks the locator if there is one.
    nextAttemptAt_ = now_ + RetryDelay(failedAttempts_);
    ++failedAttempts_;
}

void RelayTransport::Update(double elapsedSeconds) {
    // now_ advances nowhere else, so grace, retries and the locator's wait are all measured in the
    // time passed in here.
    now_ += elapsedSeconds;
    if ((state_ == LinkState::Resuming || state_ == LinkState::Connecting) && !socket_) {
        if (now_ >= graceEndsAt_) {
            Lose("the seat was lost: the relay could not be reached in time");
            return;
        }
        // While locating_ is set, nextAttemptAt_ is the end of the wait for the locator: asked at
        // 10, it gives up at 15. The raised generation_ keeps a late answer from opening a second
        // socket.
        if (locating_ && now_ >= nextAttemptAt_) {
            locating_ = false;  // no answer from the service: the known relay again
            ++generation_;
            Open();
        } else if (!locating_ && now_ >= nextAttemptAt_) {
            Attempt();
        }
    }
    if (state_ == LinkState::Linked && bound_) {
        // Bare acknowledgements are gathered just before the flush, so a message sent to the same
        // peer since the last delivery has already carried one and none is added.
        for (auto& [peerId, link] : links_) {
            if (auto acknowledgement = link.TakeAcknowledgement()) {
                Write(protocol::BuildFrame(FrameType::Data, peerId, *acknowledgement));
            }
        }
    }
    Flush(true);
}

void RelayTransport::Attempt() {
    // An address given by the relay goes before the locator and is used once. It is written into
    // relayData_, so later attempts and Save use it too.
    if (moveTo_) {
        relayData_->ipv4 = moveTo_->ipv4;
        relayData_->port = moveTo_->port;
        moveTo_.reset();
        Open();
        return;
    }
    if (locator_ && !relayData_->allocationId.empty() && failedAttempts_ >= kAttemptsBeforeAsking) {
        locating_ = true;
        nextAttemptAt_ = now_ + kLocatorSeconds;
        // The flag, the deadline and the generation are set before the call, so an answer given
        // from within locator_ is accepted as well.
        const unsigned asked = ++generation_;
        locator_(relayData_->allocationId, [this, asked](std::optional<RelayAddress> address) {
            if (asked != generation_ || !locating_) {
                return;  // answered too late: the transport has moved on
            }
            locating_ = false;
            if (address) {
                relayData_->ipv4 = address->ipv4;
                relayData_->port = address->port;
            }
            Open();
        });
        return;
    }
    Open();
}

// ---- frames

void RelayTransport::OnMessage(const std::string& bytes) {
    if (auto frame = RelayFrame::Parse(bytes)) {
        OnFrame(*frame);
    }
}

void RelayTransport::OnFrame(const protocol::RelayFrame& frame) {
    switch (frame.type) {
        case FrameType::Challenge: {
            if (!relayData_) {
                return;
            }
            const auto& data = *relayData_;
            // The HMAC covers the relay's challenge together with the allocation id and connection
            // data, so each challenge needs its own proof and the key itself is not sent.
            const std::string signedBytes =
                protocol::BindMessage(frame.payload, data.allocationIdBytes, data.connectionData);
            const std::string bind = data.allocationIdBytes + data.connectionData +
                                     DigestBytes(Sha256::Hmac(data.key, signedBytes));
            if (secret_.empty()) {
                Write(protocol::BuildFrame(FrameType::Bind, 0,
                                           bind + static_cast<char>(kProtocolVersion)));
                return;
            }
            // Cleared here and set again by the Connected and Absent frames that come before
            // Resumed; OnResumed takes the peers still unmarked as gone.
            for (auto& [peerId, peer] : peers_) {
                peer.heardThisResume = false;
            }
            Write(protocol::BuildFrame(FrameType::Resume, 0,
                                       bind + secret_ + protocol::Uint32Bytes(dealsSeen_)));
            return;
        }
        case FrameType::Bound:
            ownId_ = frame.peer;
            bound_ = true;
            state_ = LinkState::Linked;
            failedAttempts_ = 0;
            // Runs before onBound: a deal requested inside that callback is written by RequestDeal
            // itself, and would go out twice if the remembered requests were sent afterwards.
            SendDealingRequests();
            if (events_.onBound) {
                events_.onBound(frame.peer, std::string(frame.payload));
            }
            return;
        case FrameType::Seat:
            // From now on a new challenge is answered with Resume, and Save has a seat to return.
            secret_ = std::string(frame.payload);
            return;
        case FrameType::Resumed:
            OnResumed(frame.peer, std::string(frame.payload));
            return;
        case FrameType::Connected:
            OnPeerConnected(frame.peer);
            return;
        case FrameType::Absent: {
            // A peer first heard of as absent is reported as connected and then as away, so
            // listeners know it before they hear about its absence.
            auto [peer, added] = peers_.try_emplace(frame.peer);
            peer->second.heardThisResume = true;
            peer->second.away = true;
            links_.try_emplace(frame.peer);
            if (added && events_.onPeerConnected) {
                events_.onPeerConnected(frame.peer);
            }
            // The payload is in milliseconds: 30000 is reported as 30 seconds.
            if (events_.onPeerAway) {
                events_.onPeerAway(frame.peer, protocol::ReadUint32(frame.payload) / 1000.0);
            }
            return;
        }
        case FrameType::Disconnected:
            peers_.erase(frame.peer);
            // Messages kept for this peer go with its link, and a later connection under the same
            // id starts numbering from 1.
            links_.erase(frame.peer);
            if (events_.onPeerDisconnected) {
                events_.onPeerDisconnected(frame.peer);
            }
            return;
        case FrameType::Data: {
            // The link passes on only the next message in order, so onData does not see repeats;
            // the acknowledgement goes out with the next payload or from Update.
            auto message = links_[frame.peer].Receive(frame.payload);
            if (message && events_.onData) {
                events_.onData(frame.peer, std::move(*message));
            }
            return;
        }
        case FrameType::Deal: {
            // A relay that sent a malformed deal would have dealt nothing: dropped.
            const auto deal = protocol::ParseDealPayload(frame.payload);
            // Deals may come again after a resume, which tells the relay the last number seen.
            // With dealsSeen_ at 3, a repeated 3 is dropped and 4 is taken.
            if (!deal || deal->number <= dealsSeen_) {
                return;
            }
            dealsSeen_ = deal->number;
            // Only this device's own deals answer its requests. The test for more than zero keeps
            // the unsigned count from wrapping.
            if (frame.peer == ownId_ && dealRequestsUnanswered_ > 0) {
                --dealRequestsUnanswered_;
            }
            if (events_.onDeal) {
                events_.onDeal(frame.peer, *deal);
            }
            return;
        }
        case FrameType::Reveal:
            // Stops SendDealingRequests from asking for the reveal again after a later resume.
            revealed_ = true;
            if (events_.onReveal) {
                events_.onReveal(frame.peer, std::string(frame.payload));
            }
            return;
        case FrameType::Move:
            moveTo_ = ParseAddress(frame.payload);  // the close follows
            return;
        default:
            return;  // pongs and frame types this client does not use
    }
}

void RelayTransport::OnResumed(std::uint32_t ownId, std::string commitment) {
    ownId_ = ownId;
    bound_ = true;
    state_ = LinkState::Linked;
    failedAttempts_ = 0;
    // A device the relay no longer mentions has gone while this one was away.
    std::vector<std::uint32_t> gone;
    // The ids are collected first because erasing from peers_ inside this loop would invalidate
    // its iterator; they are used again below to report the departures.
    for (const auto& [peerId, peer] : peers_) {
        if (!peer.heardThisResume) {
            gone.push_back(peerId);
        }
    }
    for (const std::uint32_t peerId : gone) {
        peers_.erase(peerId);
        links_.erase(peerId);
    }
    // What the others have not acknowledged goes again (they drop what they have), then the
    // dealing requests that went unanswered.
    for (const auto& [peerId, peer] : peers_) {
        if (!peer.away) {
            SendAllKept(peerId);
        }
    }
    // As with Bound, this comes before the callbacks, so requests made in them are not sent twice.
    SendDealingRequests();
    if (events_.onResumed) {
        events_.onResumed(ownId, std::move(commitment));
    }
    // Departures are reported after onResumed, when the peers and their links are already removed.
    for (const std::uint32_t peerId : gone) {
        if (events_.onPeerDisconnected) {
            events_.onPeerDisconnected(peerId);
        }
    }
    if (events_.onLinkState) {
        events_.onLinkState(state_);
    }
}

void RelayTransport::OnPeerConnected(std::uint32_t peerId) {
    auto [peer, added] = peers_.try_emplace(peerId);
    peer->second.heardThisResume = true;
    const bool wasAway = peer->second.away;
    peer->second.away = false;
    links_.try_emplace(peerId);
    // During a resume this frame arrives before bound_ is set, and OnResumed then sends the kept
    // messages; sending here as well would double them.
    if (bound_) {
        SendAllKept(peerId);  // sent while it was away, or before it connected
    }
    if (added) {
        if (events_.onPeerConnected) {
            events_.onPeerConnected(peerId);
        }
    } else if (wasAway && events_.onPeerBack) {
        // A known peer that was not marked away causes no event, so a resume does not announce
        // again those who stayed.
        events_.onPeerBack(peerId);
    }
}

}  // namespace bg
