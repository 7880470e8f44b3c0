#pragma once
// The relay transport under the networking layer: one WebSocket to the relay that holds
// this device's allocation, bound with the allocation's key (challenge, then an HMAC of
// it), carrying DATA to and from the other participants and the relay's dealing of the
// dice (requests out; the commitment, the deals and the seed in, in stream order).
//
// It outlives the connection. The relay gives this device a seat secret when it binds; when
// the connection is lost (an error, a close from outside, the relay process draining or
// gone) the transport connects again, on the relay the relay sends it to (MOVE) or the
// service names, and takes its seat back with the secret (RESUME) within the grace, 60 s:
// it gets the deals it missed and sends again every message the other device has not
// acknowledged, and delivers each message once, in order (RelayLink). The game hears that
// the link is resuming and resumed, or that the seat is lost for good; and that another
// device is away (its seat held, with the grace left), back, or gone.
//
// The relay data is given by the matchmaking service (host data after a create, client data
// after a join); NetworkManager opens and closes the connection. Time comes from Update().
//
// Frames leave in Update(), never at once: whatever the device is to send is queued, and
// before the queue is written the `beforeSending` hook runs, so that a restarted process can
// be saved with every message and request it has sent (a message number the other device
// has seen is never reused for a different message).

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "online/RelayLink.h"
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
    std::string allocationId;  // the allocation's id text, to ask the service where to resume
};

class RelayTransport {
public:
    // The relay protocol version this device speaks: 2 holds its seat across lost connections.
    static constexpr std::uint8_t kProtocolVersion = 2;
    // How long the relay holds a seat whose connection was lost.
    static constexpr double kGraceSeconds = 60;

    // This device's link to the relay.
    enum class LinkState {
        Idle,        // no connection
        Connecting,  // binding for the first time
        Linked,      // bound, or the seat taken back
        Resuming,    // the connection was lost: taking the seat back
        Lost,        // the seat is lost for good (onLost has been raised)
    };

    struct Events {
        // `commitment`: SHA-256 of the seed the relay deals this match's dice from.
        std::function<void(std::uint32_t ownId, std::string commitment)> onBound;
        // The seat was taken back (after a lost connection, or by a restarted process).
        std::function<void(std::uint32_t ownId, std::string commitment)> onResumed;
        std::function<void(std::uint32_t peerId)> onPeerConnected;
        // Another device lost its connection; the relay holds its seat for `graceSeconds`.
        std::function<void(std::uint32_t peerId, double graceSeconds)> onPeerAway;
        // It took its seat back.
        std::function<void(std::uint32_t peerId)> onPeerBack;
        // It left, or its seat was given up.
        std::function<void(std::uint32_t peerId)> onPeerDisconnected;
        // A message from another device: each once, in the order it was sent.
        std::function<void(std::uint32_t peerId, std::string bytes)> onData;
        // A deal, asked for by `askerId` (this device or another).
        std::function<void(std::uint32_t askerId, protocol::Deal deal)> onDeal;
        // The match's seed, revealed at `askerId`'s request.
        std::function<void(std::uint32_t askerId, std::string seed)> onReveal;
        // This device's link changed (Linked after a resume, Resuming after a loss).
        std::function<void(LinkState state)> onLinkState;
        // The seat is lost for good (refused, the grace ran out, the host left) without
        // Disconnect() being asked for.
        std::function<void(std::string reason)> onLost;
    };

    // Where the service says to take the seat back: relay address and port.
    struct RelayAddress {
        std::string ipv4;
        std::uint16_t port = 0;
    };
    // Asks the service for the relay that serves `allocationId`; `answer` (maybe never)
    // gets the address, or nullopt when the service could not say.
    using RelayLocator = std::function<void(
        const std::string& allocationId, std::function<void(std::optional<RelayAddress>)> answer)>;

    // What a restarted process saves to take its seat back: the allocation, the seat secret
    // and the sequence state (deals seen, the links' numbers and kept messages).
    struct Resumable {
        RelayServerData relay;
        std::string seatSecret;
        std::uint32_t ownId = 0;
        std::uint32_t dealsSeen = 0;
        std::uint32_t dealRequestsUnanswered = 0;
        bool revealAsked = false;
        std::map<std::uint32_t, RelayLink::State> links;  // by peer id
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
    void SetAllocationId(const std::string& allocationId);
    const std::optional<RelayServerData>& RelayData() const { return relayData_; }
    void SetRelayLocator(RelayLocator locator) { locator_ = std::move(locator); }
    // Runs before queued frames are written (see above); none by default.
    void SetBeforeSending(std::function<void()> hook) { beforeSending_ = std::move(hook); }

    // Opens the relay connection with the data set last; false when there is none.
    bool Connect(Events events);
    // Takes the seat of `saved` back (a restarted process); false when it holds no secret.
    bool Resume(Resumable saved, Events events);
    // Sends a message to a peer: once the link is up and the peer there, in order; kept
    // until acknowledged.
    void Send(std::uint32_t peerId, std::string bytes);
    // Queue the dealing requests, in order with the DATA frames: DEAL_REQUEST (the dice of
    // this device's throw) and REVEAL_REQUEST (the match is over: the seed, no more deals).
    // One not answered when the connection is lost is asked again after the resume.
    void RequestDeal();
    void RequestReveal();
    // Closes after the queued frames have gone out: this device leaves, its seat is given
    // up; no event follows.
    void Disconnect();
    // Closes (after the queue) and forgets the relay data.
    void Shutdown();
    // Drops the connection at once, as when the network goes away: the transport resumes.
    void Abort();
    // Per frame: the time (for the retries and the grace), acknowledgements due, and the
    // queued frames written (after `beforeSending`).
    void Update(double elapsedSeconds);

    LinkState State() const { return state_; }
    // While resuming: the seconds left before the seat is given up.
    double GraceLeftSeconds() const;
    // Once bound with a seat secret: what a restarted process needs to take it back.
    std::optional<Resumable> Save() const;

private:
    struct Peer {
        bool away = false;
        bool heardThisResume = false;
    };

    void Open();
    void OnMessage(const std::string& bytes);
    void OnFrame(const protocol::RelayFrame& frame);
    void OnClosed(const platform::WebSocketClose& close);
    void OnResumed(std::uint32_t ownId, std::string commitment);
    void OnPeerConnected(std::uint32_t peerId);
    void SendAllKept(std::uint32_t peerId);
    void SendDealingRequests();
    // Queues a frame for the connection of this moment; Flush writes the queue.
    void Write(std::string frame);
    void Flush(bool save);
    // The connection went: try again (within the grace), or lose the seat.
    void Retry(const std::string& why);
    void Attempt();
    void Lose(const std::string& reason);
    void Reset();

    platform::Network& network_;
    std::optional<RelayServerData> relayData_;
    RelayLocator locator_;
    std::unique_ptr<platform::WebSocket> socket_;
    std::vector<std::string> outbox_;  // frames for socket_, not yet written
    std::function<void()> beforeSending_;
    Events events_;
    LinkState state_ = LinkState::Idle;

    std::uint32_t ownId_ = 0;
    std::string secret_;
    bool bound_ = false;  // the current connection is bound or resumed
    std::uint32_t dealsSeen_ = 0;
    std::uint32_t dealRequestsUnanswered_ = 0;
    bool revealAsked_ = false;
    bool revealed_ = false;
    std::map<std::uint32_t, RelayLink> links_;
    std::map<std::uint32_t, Peer> peers_;  // known: connected or away

    double now_ = 0;
    double graceEndsAt_ = 0;
    double nextAttemptAt_ = 0;
    int failedAttempts_ = 0;
    std::optional<RelayAddress> moveTo_;  // the relay a MOVE named
    unsigned generation_ = 0;             // of the locator's question, to drop a stale answer
    bool locating_ = false;
};

}  // namespace bg
