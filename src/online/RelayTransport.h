#pragma once
// The relay transport under the networking layer: one WebSocket to the relay that holds
// this device's allocation, bound with the allocation's key (challenge, then an HMAC of
// it), carrying DATA frames to and from the other participants and the relay's dealing of
// the dice (requests out; the commitment, the deals and the seed in, in stream order).
//
// The relay data is given by the matchmaking service (host data after a create, client
// data after a join); NetworkManager opens and closes the connection.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/Network.h"
#include "protocol/DiceDeal.h"

namespace bg {

namespace protocol {
struct RelayFrame;
}

struct RelayServerData {
    std::string ipv4;
    std::uint16_t port = 0;
    std::string path;                // WebSocket endpoint on the relay
    std::string allocationIdBytes;   // 16 raw bytes
    std::string key;                 // 32 raw bytes, never sent
    std::string connectionData;      // 16 raw bytes
    std::string hostConnectionData;  // client only
    bool isSecure = false;
    bool isClient = false;
};

class RelayTransport {
public:
    struct Events {
        // `commitment`: SHA-256 of the seed the relay deals this match's dice from.
        std::function<void(std::uint32_t ownId, std::string commitment)> onBound;
        std::function<void(std::uint32_t peerId)> onPeerConnected;
        std::function<void(std::uint32_t peerId)> onPeerDisconnected;
        std::function<void(std::uint32_t peerId, std::string bytes)> onData;
        // A deal, asked for by `askerId` (this device or another).
        std::function<void(std::uint32_t askerId, protocol::Deal deal)> onDeal;
        // The match's seed, revealed at `askerId`'s request.
        std::function<void(std::uint32_t askerId, std::string seed)> onReveal;
        // The connection ended without Disconnect() being asked for (refused, lost, host left).
        std::function<void(std::string reason)> onLost;
    };

    explicit RelayTransport(platform::Network& network) : network_(network) {}
    RelayTransport(const RelayTransport&) = delete;
    RelayTransport& operator=(const RelayTransport&) = delete;

    void SetHostRelayData(const std::string& ipv4, std::uint16_t port, const std::string& path,
                          const std::string& allocationIdBytes, const std::string& key,
                          const std::string& connectionData, bool isSecure);
    void SetClientRelayData(const std::string& ipv4, std::uint16_t port, const std::string& path,
                            const std::string& allocationIdBytes, const std::string& key,
                            const std::string& connectionData,
                            const std::string& hostConnectionData, bool isSecure);
    const std::optional<RelayServerData>& RelayData() const { return relayData_; }

    // Opens the relay connection with the data set last; false when there is none.
    bool Connect(Events events);
    // Queues DATA for a peer; frames leave in order once the connection is bound.
    void Send(std::uint32_t peerId, std::string bytes);
    // Queue the dealing requests, in order with the DATA frames: DEAL_REQUEST (the dice of
    // this device's throw) and REVEAL_REQUEST (the match is over: the seed, no more deals).
    void RequestDeal();
    void RequestReveal();
    // Closes after the queued frames have gone out; no event follows.
    void Disconnect();
    // Closes (after the queue) and forgets the relay data.
    void Shutdown();
    // Drops the connection at once, as when the network goes away; onLost follows.
    void Abort();

private:
    void OnMessage(const std::string& bytes);
    void OnFrame(const protocol::RelayFrame& frame);
    void OnClosed(const std::string& reason);
    void Queue(std::string frame);

    platform::Network& network_;
    std::optional<RelayServerData> relayData_;
    std::unique_ptr<platform::WebSocket> socket_;
    Events events_;
    std::deque<std::string> pending_;  // DATA frames waiting for the bind
    bool bound_ = false;
};

}  // namespace bg
