#pragma once
// The networking layer of an online match: this device runs as host (client id 0, which
// is also the server) or as client over the relay transport, keeps the list of connected
// client ids, raises client-connected / client-disconnected / server-started
// notifications and carries named messages with one payload each. Every message is
// reliable and ordered (the relay connection is one ordered stream).
//
// The relay deals the dice: RequestDeal() asks for this device's throw, and every deal of the
// match is kept in Deals() (DealLedger) in the order it arrived, together with the frames
// of the messages, so a deal always comes before the dice message that uses it.
//
// A shutdown asked for with Shutdown() takes effect in the next Update(): until then the
// role is still reported and messages already queued still go out (the relay connection is
// closed only after its queue has been written). A shutdown asked for by this device
// raises no disconnect notification; a seat lost for good or a peer gone does.
//
// A lost relay connection is not a disconnect: the transport takes the seat back within
// the grace and the match goes on (OnLinkChanged says Resuming, then Linked), and another
// device whose connection went is away (OnPeerAway, with the grace left) until it is back
// (OnPeerBack) or gone (the disconnect notification). Save() is what a restarted process
// needs to take its seat back with Resume().

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/Signal.h"
#include "online/DealLedger.h"
#include "online/FastBufferReader.h"
#include "online/FastBufferWriter.h"
#include "online/RelayTransport.h"

namespace bg {

class NetworkManager {
public:
    static constexpr std::uint64_t ServerClientId = 0;
    using NamedMessageHandler =
        std::function<void(std::uint64_t senderClientId, FastBufferReader& payload)>;

    explicit NetworkManager(RelayTransport& transport) : transport_(transport) {}
    NetworkManager(const NetworkManager&) = delete;
    NetworkManager& operator=(const NetworkManager&) = delete;

    // Start with the relay data the transport holds; false when it has none or this
    // device is already running.
    bool StartHost();
    bool StartClient();
    void Shutdown();
    // Per frame: completes a shutdown that was asked for.
    void Update();

    // What a restarted process keeps to carry its match on: the transport's seat and
    // sequence state, the ledger of deals and the role.
    struct Resumable {
        RelayTransport::Resumable transport;
        DealLedger deals;
        bool isServer = false;
        std::uint64_t localClientId = 0;
        std::vector<std::uint64_t> connectedClientsIds;
    };
    // Once bound: nullopt before, or when not running.
    std::optional<Resumable> Save() const;
    // Takes the saved seat back (the transport resumes); raises no start or connect
    // notification, as the match was already set up. False when already running.
    bool Resume(Resumable saved);
    // Runs before the frames this device sends are written: a restarted process saved then
    // holds everything they say (RelayTransport).
    void SetBeforeSending(std::function<void()> hook) {
        transport_.SetBeforeSending(std::move(hook));
    }
    RelayTransport::LinkState Link() const { return transport_.State(); }
    // While this device's link resumes: the seconds before its seat is given up.
    double GraceLeftSeconds() const { return transport_.GraceLeftSeconds(); }

    bool IsServer() const { return isServer_; }
    bool IsListening() const { return isServer_ || isClient_; }
    // Host only: the host's own client first, then the joined clients.
    const std::vector<std::uint64_t>& ConnectedClientsIds() const { return connectedClientsIds_; }

    engine::Signal<std::uint64_t> OnClientConnectedCallback;
    engine::Signal<std::uint64_t> OnClientDisconnectCallback;
    engine::Signal<> OnServerStarted;
    // Another device lost its connection; its seat is held for the seconds given.
    engine::Signal<std::uint64_t, double> OnPeerAway;
    engine::Signal<std::uint64_t> OnPeerBack;
    // This device's link: Resuming after a lost connection, Linked once the seat is back.
    engine::Signal<RelayTransport::LinkState> OnLinkChanged;

    void RegisterNamedMessageHandler(const std::string& name, NamedMessageHandler handler);
    void UnregisterNamedMessageHandler(const std::string& name);
    // Sends the writer's bytes as the named message to one client; a client may only
    // address the host. Dropped when not running.
    void SendNamedMessage(const std::string& name, std::uint64_t clientId,
                          const FastBufferWriter& writer);

    // Asks the relay for the dice of this device's throw: OnOwnDiceDealt follows.
    void RequestDeal();
    // This device's match is over: asks the relay to reveal the seed unless it already has
    // (OnSeedRevealed follows, or came before).
    void EndDealing();
    DealLedger& Deals() { return deals_; }
    const DealLedger& Deals() const { return deals_; }
    engine::Signal<DealLedger::Dice> OnOwnDiceDealt;
    engine::Signal<> OnSeedRevealed;

private:
    RelayTransport::Events TransportEvents();
    void OnBound(std::uint32_t ownId, std::string commitment);
    void OnResumed(std::uint32_t ownId, std::string commitment);
    void OnDeal(std::uint32_t askerId, const protocol::Deal& deal);
    void OnReveal(std::string seed);
    void OnPeerConnected(std::uint32_t peerId);
    void OnPeerDisconnected(std::uint32_t peerId);
    void OnData(std::uint32_t peerId, const std::string& bytes);
    void OnLost();
    void Stop();

    RelayTransport& transport_;
    bool isServer_ = false;
    bool isClient_ = false;
    bool shutdownRequested_ = false;
    bool lost_ = false;
    std::uint64_t localClientId_ = 0;
    std::vector<std::uint64_t> connectedClientsIds_;
    std::map<std::string, NamedMessageHandler> namedHandlers_;
    DealLedger deals_;
};

}  // namespace bg
