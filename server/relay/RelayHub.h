// The live side of the relay: which connection is bound to which allocation, the client
// ids within an allocation, forwarding of frames and the connect/disconnect notices.
// Allocation records stay in the store; the hub holds only this process's connections.
//
// Locking: the hub's mutex guards the maps, each group's mutex its members; the hub
// lock is taken before a group lock, never the other way. Peers are only ever told
// things through RelayPeer, which posts, so no peer code runs under these locks.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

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
        // What the bound connection itself is to send first: BOUND, then CONNECTED notices.
        std::vector<std::shared_ptr<const std::string>> ownFrames;
        bool IsHost() const { return clientId == kHostId; }
    };

    // `offload` runs store calls off the I/O threads (empty = inline).
    explicit RelayHub(Store& store, std::function<void(std::function<void()>)> offload = {})
        : store_(store), offload_(std::move(offload)) {}

    // Counts a connection for capacity, ticks and shutdown.
    bool Register(const std::shared_ptr<RelayPeer>& peer, std::size_t maxConnections);
    void Unregister(RelayPeer* peer);
    std::int64_t ConnectionCount();

    // Binds `peer` to a checked allocation and tells the others; the peer's own BOUND and
    // CONNECTED frames come back in the binding for the peer to send once it is ready.
    StoreResult<Binding> Bind(const Allocation& allocation, const std::shared_ptr<RelayPeer>& peer);
    // Sends a DATA frame to `destination` of the binding's group; false when not there.
    bool Forward(const Binding& binding, std::uint32_t destination,
                 std::shared_ptr<const std::string> frame);
    // The binding's connection has gone: tells the others, releases the allocation.
    void Leave(const Binding& binding);
    // Host allocations the store released (never bound in time): closes their clients.
    void ReleaseHosts(const std::vector<std::string>& hostAllocationIds);
    // Tries again the releases the store could not take (an outage); run by the sweep.
    void RetryReleases();

    void TickAll(std::int64_t nowMs);
    void CloseAll(std::uint16_t code, const std::string& reason);

private:
    std::shared_ptr<Group> GroupFor(const std::string& hostAllocationId);
    StoreResult<Binding> BindInGroup(const std::shared_ptr<Group>& group,
                                     const Allocation& allocation,
                                     const std::shared_ptr<RelayPeer>& peer);
    // Tells every client the host has gone and closes them (group lock held).
    static void DisbandLocked(Group& group);
    std::vector<std::shared_ptr<RelayPeer>> Peers();
    // Releases an allocation in the store, or keeps it for RetryReleases(); false then.
    bool Release(const std::string& allocationId);

    Store& store_;
    std::function<void(std::function<void()>)> offload_;
    std::mutex mutex_;
    std::unordered_map<std::string, std::shared_ptr<Group>> groups_;  // by host allocation id
    std::unordered_map<RelayPeer*, std::weak_ptr<RelayPeer>> peers_;
    std::mutex releaseMutex_;
    std::set<std::string> unreleased_;  // allocation ids the store has not released yet
};

struct RelayHub::Group {
    std::mutex mutex;
    std::string hostAllocationId;
    std::shared_ptr<RelayPeer> host;
    std::map<std::uint32_t, std::shared_ptr<RelayPeer>> clients;
    std::uint32_t nextClientId = 1;
    bool disbanded = false;
};

}  // namespace bg::server
