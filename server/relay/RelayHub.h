// The live side of the relay: which connection is bound to which allocation, the client
// ids within an allocation, forwarding of frames, the connect/disconnect notices and the
// dealing of each match's dice (one DiceDealer per group). Allocation records stay in the
// store; the hub holds only this process's connections.
//
// Binding is two steps: CheckBind() asks the store (allocation, window, key, not yet
// bound) and may block, so it runs off the I/O threads; Join() then adds the connection
// to its group without the store. Forwarding never allocates: the payload goes straight
// into the destination's queue (RelayPeer::Deliver) while the group lock is held.
//
// Locking: the hub's mutex guards the map of groups, each group's mutex its members; the
// hub lock is taken before a group lock, never the other way.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "server/relay/DiceDealer.h"
#include "server/relay/RelayPeer.h"
#include "server/store/Store.h"

namespace bg::server {

class RelayHub {
public:
    static constexpr std::uint32_t kHostId = 0;

    struct Group;
    struct Binding {
        std::shared_ptr<Group> group;
        std::uint32_t clientId = 0;
        std::string allocationId;
        // The ids this connection is to be told of (CONNECTED) right after its BOUND.
        std::vector<std::uint32_t> connected;
        bool IsHost() const { return clientId == kHostId; }
    };

    // The outcome of a BIND's check: the allocation, now marked bound, or the close code.
    struct BindCheck {
        std::optional<Allocation> allocation;
        std::uint16_t closeCode = 0;
        std::string reason;
    };

    // `offload` runs store calls off the I/O threads (empty = inline).
    explicit RelayHub(Store& store, std::function<void(std::function<void()>)> offload = {})
        : store_(store), offload_(std::move(offload)) {}

    // Counts a connection for capacity and the stop; false when the relay is full.
    bool Register(std::size_t maxConnections);
    void Unregister();
    std::int64_t ConnectionCount() const { return connections_.load(); }

    // Checks a BIND payload signed over `nonce` at `nowMs`. Calls the store.
    BindCheck CheckBind(std::string_view payload, std::string_view nonce, std::int64_t nowMs);
    // Adds a checked connection to its group and tells the others; on refusal (the host
    // has gone, no free connection) the allocation is released again.
    StoreResult<Binding> Join(const Allocation& allocation, const std::shared_ptr<RelayPeer>& peer);
    // Sends DATA from the binding's connection to `destination`; false when not there.
    bool Forward(const Binding& binding, std::uint32_t destination, std::string_view payload);
    // Deals a throw asked for by the binding's connection: the same DEAL, naming the asker,
    // goes to every connection of its group. Nothing once the group's seed is revealed.
    void Deal(const Binding& binding);
    // Reveals the group's seed to every connection of the group; it deals no more.
    void Reveal(const Binding& binding);
    // Derives each new group's seed from `seed` and the group's number in this process
    // instead of the CSPRNG, so that tests can replay the dice (--test-deal-seed).
    void SeedDealsForTests(std::string seed) { testDealSeed_ = std::move(seed); }
    // The binding's connection has gone: tells the others, releases the allocation.
    void Leave(const Binding& binding);
    // Releases an allocation whose connection went before it joined its group.
    void ReleaseLater(const std::string& allocationId);
    // Host allocations the store released (never bound in time): closes their clients.
    void ReleaseHosts(const std::vector<std::string>& hostAllocationIds);
    // Tries again the releases the store could not take (an outage); run by the sweep.
    void RetryReleases();

private:
    std::shared_ptr<Group> GroupFor(const std::string& hostAllocationId);
    std::string NewDealSeed();
    // Queues one frame for the host and every client (group lock held).
    static void DeliverToAllLocked(Group& group, protocol::FrameType type, std::uint32_t peer,
                                   std::string_view payload);
    StoreResult<Binding> JoinGroup(const std::shared_ptr<Group>& group,
                                   const Allocation& allocation,
                                   const std::shared_ptr<RelayPeer>& peer);
    // Tells every client the host has gone and closes them (group lock held).
    static void DisbandLocked(Group& group);
    // Releases an allocation in the store, or keeps it for RetryReleases(); false then.
    bool Release(const std::string& allocationId);

    Store& store_;
    std::function<void(std::function<void()>)> offload_;
    std::atomic<std::int64_t> connections_{0};
    std::mutex mutex_;
    std::unordered_map<std::string, std::shared_ptr<Group>> groups_;  // by host allocation id
    std::mutex releaseMutex_;
    std::set<std::string> unreleased_;  // allocation ids the store has not released yet
    std::string testDealSeed_;          // empty: seeds come from the CSPRNG
    std::atomic<std::uint64_t> groupsMade_{0};
};

struct RelayHub::Group {
    explicit Group(std::string dealSeed) : dealer(std::move(dealSeed)) {}

    std::mutex mutex;
    std::string hostAllocationId;
    std::shared_ptr<RelayPeer> host;
    std::map<std::uint32_t, std::shared_ptr<RelayPeer>> clients;
    std::uint32_t nextClientId = 1;
    bool disbanded = false;
    DiceDealer dealer;
};

}  // namespace bg::server
