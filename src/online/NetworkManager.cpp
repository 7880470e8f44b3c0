/*
 * Turns relay transport events into client ids, signals and named messages, and keeps the role and
 * the ledger of deals for one session at a time. A session begins with StartHost, StartClient or
 * Resume, each of which passes the callbacks from TransportEvents to the transport. It ends in
 * Stop, which is reached only through Update, after Shutdown or a loss has set a flag. Signal
 * subscriptions outlast a session, but named handlers do not and must be registered again.
 */
#include "online/NetworkManager.h"

#include <algorithm>

namespace bg {

namespace {

// Inside a relay DATA frame: one byte of kind, then for a named message one byte of name
// length, the name, and the payload.
constexpr char kNamedMessage = 1;

}  // namespace

bool NetworkManager::StartHost() {
    // The relay data held by the transport must be a host's. StartClient makes the opposite check,
    // so a device cannot start in the wrong role.
    if (IsListening() || !transport_.RelayData() || transport_.RelayData()->isClient) {
        return false;
    }
    // The role is set only after Connect has succeeded, so a failed start leaves this object not
    // listening.
    if (!transport_.Connect(TransportEvents())) {
        return false;
    }
    isServer_ = true;
    isClient_ = true;
    lost_ = false;
    localClientId_ = ServerClientId;
    connectedClientsIds_ = {ServerClientId};
    // Raised before the host's own connection, so message handlers are registered before any
    // client is announced.
    OnServerStarted.Raise();
    OnClientConnectedCallback.Raise(ServerClientId);
    return true;
}

bool NetworkManager::StartClient() {
    if (IsListening() || !transport_.RelayData() || !transport_.RelayData()->isClient) {
        return false;
    }
    if (!transport_.Connect(TransportEvents())) {
        return false;
    }
    isServer_ = false;
    isClient_ = true;
    lost_ = false;
    // 0 is a placeholder here: OnBound brings the client's real id, and the list stays empty until
    // the host is seen in OnPeerConnected.
    localClientId_ = 0;
    connectedClientsIds_.clear();
    return true;
}

void NetworkManager::Shutdown() {
    // Without this check, a request made while idle would stay set and end the next session in its
    // first Update.
    if (IsListening()) {
        shutdownRequested_ = true;
    }
}

void NetworkManager::Update() {
    // A loss is noted inside a transport callback. Acting on it here keeps the transport from
    // being disconnected while it is still delivering that event.
    if (shutdownRequested_ || lost_) {
        Stop();
    }
}

void NetworkManager::Stop() {
    transport_.Disconnect();
    isServer_ = false;
    isClient_ = false;
    shutdownRequested_ = false;
    lost_ = false;
    localClientId_ = 0;
    connectedClientsIds_.clear();
    namedHandlers_.clear();
    // The deals go with the session, so whoever needs them must read Deals() before the Update
    // that stops it.
    deals_ = DealLedger{};
}

RelayTransport::Events NetworkManager::TransportEvents() {
    RelayTransport::Events events;
    events.onBound = [this](std::uint32_t id, std::string commitment) {
        OnBound(id, std::move(commitment));
    };
    events.onResumed = [this](std::uint32_t id, std::string commitment) {
        OnResumed(id, std::move(commitment));
    };
    events.onPeerConnected = [this](std::uint32_t id) { OnPeerConnected(id); };
    events.onPeerAway = [this](std::uint32_t id, double graceSeconds) {
        OnPeerAway.Raise(id, graceSeconds);
    };
    events.onPeerBack = [this](std::uint32_t id) { OnPeerBack.Raise(id); };
    events.onPeerDisconnected = [this](std::uint32_t id) { OnPeerDisconnected(id); };
    events.onLinkState = [this](RelayTransport::LinkState state) { OnLinkChanged.Raise(state); };
    events.onData = [this](std::uint32_t id, std::string bytes) { OnData(id, bytes); };
    events.onDeal = [this](std::uint32_t id, protocol::Deal deal) { OnDeal(id, deal); };
    events.onReveal = [this](std::uint32_t, std::string seed) { OnReveal(std::move(seed)); };
    events.onLost = [this](const std::string&) { OnLost(); };
    return events;
}

void NetworkManager::OnBound(std::uint32_t ownId, std::string commitment) {
    // The host keeps id 0 whatever id the relay reports; only a client takes the given one. The id
    // must be settled before the ledger begins with it.
    if (!isServer_) {
        localClientId_ = ownId;
    }
    deals_.Begin(static_cast<std::uint32_t>(localClientId_), std::move(commitment));
}

void NetworkManager::OnResumed(std::uint32_t ownId, std::string commitment) {
    if (!isServer_) {
        localClientId_ = ownId;
    }
    // Resume instead of Begin, because the ledger belongs to a match already under way.
    deals_.Resume(static_cast<std::uint32_t>(localClientId_), std::move(commitment));
}

std::optional<NetworkManager::Resumable> NetworkManager::Save() const {
    auto transport = transport_.Save();
    if (!IsListening() || !transport) {
        return std::nullopt;
    }
    // The ledger and the client list are copied, so the running match is not disturbed by being
    // saved.
    return Resumable{std::move(*transport), deals_, isServer_, localClientId_,
                     connectedClientsIds_};
}

bool NetworkManager::Resume(Resumable saved) {
    if (IsListening() || !transport_.Resume(std::move(saved.transport), TransportEvents())) {
        return false;
    }
    // Reached only once the transport has accepted the seat; a refusal leaves the role, the ids
    // and the ledger unchanged.
    isServer_ = saved.isServer;
    isClient_ = true;
    lost_ = false;
    localClientId_ = saved.localClientId;
    connectedClientsIds_ = std::move(saved.connectedClientsIds);
    deals_ = std::move(saved.deals);
    return true;
}

void NetworkManager::OnDeal(std::uint32_t askerId, const protocol::Deal& deal) {
    // Every deal is passed to the ledger, but the signal is raised only when Record hands dice
    // back.
    if (const auto own = deals_.Record(askerId, deal)) {
        OnOwnDiceDealt.Raise(*own);
    }
}

void NetworkManager::OnReveal(std::string seed) {
    // Recorded before the signal, so a subscriber that looks in Deals() finds the seed there.
    deals_.Reveal(std::move(seed));
    OnSeedRevealed.Raise();
}

void NetworkManager::RequestDeal() {
    if (!IsListening()) {
        return;
    }
    // The ledger is told first, so it already expects the dice when the answer arrives.
    deals_.ExpectOwnDeal();
    transport_.RequestDeal();
}

void NetworkManager::EndDealing() {
    // Ending twice asks only once. If the seed is already revealed, the end is still noted but no
    // request is sent.
    if (!IsListening() || deals_.EndedHere()) {
        return;
    }
    deals_.EndHere();
    if (!deals_.Revealed()) {
        transport_.RequestReveal();
    }
}

void NetworkManager::OnPeerConnected(std::uint32_t peerId) {
    if (isServer_) {
        // A peer announced again is not listed twice, which matters to callers that count the
        // clients, but the notification is still raised.
        if (std::find(connectedClientsIds_.begin(), connectedClientsIds_.end(), peerId) ==
            connectedClientsIds_.end()) {
            connectedClientsIds_.push_back(peerId);
        }
        OnClientConnectedCallback.Raise(peerId);
    } else if (peerId == ServerClientId) {
        connectedClientsIds_ = {localClientId_};
        OnClientConnectedCallback.Raise(localClientId_);
    }
}

void NetworkManager::OnPeerDisconnected(std::uint32_t peerId) {
    if (isServer_) {
        // Removed before the notification, so subscribers see the list without the peer that left.
        std::erase(connectedClientsIds_, std::uint64_t{peerId});
        OnClientDisconnectCallback.Raise(peerId);
    } else if (peerId == ServerClientId) {
        // The host has gone: this client is done; the role stays readable until Update().
        lost_ = true;
        OnClientDisconnectCallback.Raise(localClientId_);
    }
}

void NetworkManager::OnLost() {
    // When the host's departure has already set lost_, a later loss of the connection raises no
    // second notification.
    if (!IsListening() || lost_) {
        return;
    }
    lost_ = true;
    OnClientDisconnectCallback.Raise(localClientId_);
}

void NetworkManager::OnData(std::uint32_t peerId, const std::string& bytes) {
    if (bytes.size() < 2 || bytes[0] != kNamedMessage) {
        return;
    }
    // Read as unsigned: where char is signed, a length of 200 would otherwise be negative and turn
    // into a huge size.
    const std::size_t nameLength = static_cast<unsigned char>(bytes[1]);
    // For the name "move" and 3 bytes of payload the frame has 9 bytes: the length byte is 4, the
    // name starts at 2 and the payload at 6. A frame of exactly 6 bytes passes with an empty
    // payload, and a shorter one is dropped.
    if (bytes.size() < 2 + nameLength) {
        return;
    }
    const std::string name = bytes.substr(2, nameLength);
    const auto handler = namedHandlers_.find(name);
    if (handler == namedHandlers_.end()) {
        return;
    }
    FastBufferReader payload(bytes.substr(2 + nameLength));
    NamedMessageHandler call = handler->second;  // survives the handler unregistering itself
    call(peerId, payload);
}

void NetworkManager::RegisterNamedMessageHandler(const std::string& name,
                                                 NamedMessageHandler handler) {
    namedHandlers_[name] = std::move(handler);
}

void NetworkManager::UnregisterNamedMessageHandler(const std::string& name) {
    namedHandlers_.erase(name);
}

void NetworkManager::SendNamedMessage(const std::string& name, std::uint64_t clientId,
                                      const FastBufferWriter& writer) {
    // The name's length travels in one byte, so 255 is the longest that fits; 256 would be written
    // as 0 and the receiver would read the name as payload.
    if (!IsListening() || name.size() > 255) {
        return;
    }
    std::string bytes;
    bytes += kNamedMessage;
    bytes += static_cast<char>(name.size());
    bytes += name;
    bytes += writer.Bytes();
    transport_.Send(static_cast<std::uint32_t>(clientId), std::move(bytes));
}

}  // namespace bg
