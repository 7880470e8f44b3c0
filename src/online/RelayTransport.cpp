/*
 * Keeps one WebSocket connection to the relay and translates its frames into the callbacks in
 * Events. After Connect() the relay sends a challenge, the transport answers with a signed bind,
 * and the Bound frame opens the way for traffic; frames queued earlier wait until then. Relay data
 * outlives a disconnect and is needed for each Connect(), while callbacks and queue belong to a
 * single connection.
 */
#include "online/RelayTransport.h"

#include "online/Sha256.h"
#include "protocol/RelayFrame.h"

namespace bg {

namespace {

using protocol::FrameType;
using protocol::RelayFrame;

// The raw 32 bytes of the digest, not hexadecimal text.
std::string DigestBytes(const Sha256::Digest& digest) {
    return std::string(reinterpret_cast<const char*>(digest.data()), digest.size());
}

}  // namespace

void RelayTransport::SetHostRelayData(const std::string& ipv4, std::uint16_t port,
                                      const std::string& path, const std::string& allocationIdBytes,
                                      const std::string& key, const std::string& connectionData,
                                      bool isSecure) {
    // The host has no peer's connection data to give, hence the empty string; the last value marks
    // the role as host.
    relayData_ = RelayServerData{ipv4, port,     path, allocationIdBytes, key, connectionData,
                                 "",   isSecure, false};
}

void RelayTransport::SetClientRelayData(const std::string& ipv4, std::uint16_t port,
                                        const std::string& path,
                                        const std::string& allocationIdBytes,
                                        const std::string& key, const std::string& connectionData,
                                        const std::string& hostConnectionData, bool isSecure) {
    relayData_ = RelayServerData{
        ipv4,     port, path, allocationIdBytes, key, connectionData, hostConnectionData,
        isSecure, true};
}

bool RelayTransport::Connect(Events events) {
    if (!relayData_) {
        return false;
    }
    // Must come before the new callbacks are stored, since it empties events_.
    Disconnect();
    events_ = std::move(events);
    bound_ = false;
    pending_.clear();
    const std::string scheme = relayData_->isSecure ? "wss://" : "ws://";
    // The path follows the port directly, so it has to bring its own leading slash.
    const std::string url =
        scheme + relayData_->ipv4 + ":" + std::to_string(relayData_->port) + relayData_->path;
    platform::WebSocketHandlers handlers;
    handlers.onMessage = [this](std::string bytes) { OnMessage(bytes); };
    handlers.onClose = [this](std::string reason) { OnClosed(reason); };
    socket_ = network_.OpenWebSocket(url, std::move(handlers));
    return true;
}

void RelayTransport::Send(std::uint32_t peerId, std::string bytes) {
    Queue(protocol::BuildFrame(FrameType::Data, peerId, bytes));
}

void RelayTransport::RequestDeal() {
    Queue(protocol::BuildFrame(FrameType::DealRequest, 0));
}

void RelayTransport::RequestReveal() {
    Queue(protocol::BuildFrame(FrameType::RevealRequest, 0));
}

// Without a socket the frame is dropped; before the bind it is kept, and afterwards it goes
// straight out.
void RelayTransport::Queue(std::string frame) {
    if (!socket_) {
        return;
    }
    if (bound_) {
        socket_->Send(std::move(frame));
    } else {
        pending_.push_back(std::move(frame));
    }
}

// Emptying the callbacks means a deliberate disconnect never reports a loss. The relay data stays,
// so Connect() can be called again; Shutdown() drops that too.
void RelayTransport::Disconnect() {
    // Destroying the handle detaches our handlers and closes once the queue has gone out.
    socket_.reset();
    events_ = Events{};
    pending_.clear();
    bound_ = false;
}

void RelayTransport::Shutdown() {
    Disconnect();
    relayData_.reset();
}

// Leaves the handle and callbacks in place, so a close the socket then reports still runs through
// OnClosed().
void RelayTransport::Abort() {
    if (socket_) {
        socket_->Abort();
    }
}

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
            // The signature covers the relay's challenge together with both identifiers, so it
            // answers this challenge only. The key goes into the HMAC and is not itself sent.
            const std::string signedBytes =
                protocol::BindMessage(frame.payload, data.allocationIdBytes, data.connectionData);
            const std::string mac = DigestBytes(Sha256::Hmac(data.key, signedBytes));
            // Sent directly, because Queue() would hold it back until the Bound frame, which comes
            // only in answer to it.
            socket_->Send(protocol::BuildFrame(FrameType::Bind, 0,
                                               data.allocationIdBytes + data.connectionData + mac));
            return;
        }
        case FrameType::Bound: {
            // The waiting frames go out in order before onBound runs, so whatever that callback
            // sends lands behind them.
            bound_ = true;
            while (!pending_.empty()) {
                socket_->Send(std::move(pending_.front()));
                pending_.pop_front();
            }
            if (events_.onBound) {
                events_.onBound(frame.peer, std::string(frame.payload));
            }
            return;
        }
        case FrameType::Connected:
            if (events_.onPeerConnected) {
                events_.onPeerConnected(frame.peer);
            }
            return;
        case FrameType::Disconnected:
            if (events_.onPeerDisconnected) {
                events_.onPeerDisconnected(frame.peer);
            }
            return;
        case FrameType::Data:
            if (events_.onData) {
                events_.onData(frame.peer, std::string(frame.payload));
            }
            return;
        case FrameType::Deal:
            // A relay that sent a malformed deal would have dealt nothing: dropped.
            if (const auto deal = protocol::ParseDealPayload(frame.payload);
                deal && events_.onDeal) {
                events_.onDeal(frame.peer, *deal);
            }
            return;
        case FrameType::Reveal:
            if (events_.onReveal) {
                events_.onReveal(frame.peer, std::string(frame.payload));
            }
            return;
        default:
            return;  // pongs and frame types this client does not use
    }
}

void RelayTransport::OnClosed(const std::string& reason) {
    // The callback is taken out before the events are cleared and called last, when the transport
    // is already reset; it may therefore start a new connection without this method wiping it.
    // Sends after this point find no socket and are dropped.
    auto onLost = std::move(events_.onLost);
    socket_.reset();
    events_ = Events{};
    pending_.clear();
    bound_ = false;
    if (onLost) {
        onLost(reason.empty() ? "relay connection closed" : reason);
    }
}

}  // namespace bg
