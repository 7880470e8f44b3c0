/*
 * Tracks the relay's live connections in groups, one per host allocation, and passes frames,
 * notices and dice between a group's members. A connection is counted by Register(), checked
 * against the store by CheckBind() and placed in its group by Join(); the Binding it gets back is
 * what Forward(), Deal(), Reveal() and Leave() work from. Group state changes under the group's
 * lock, while store calls are made with no hub or group lock held. A release the store fails to
 * take is remembered until RetryReleases() gets it through.
 */
#include "server/relay/RelayHub.h"

#include "server/core/Crypto.h"
#include "server/core/Log.h"
#include "server/relay/AllocationService.h"

namespace bg::server {

namespace {

using protocol::FrameType;
using protocol::RelayFrame;

// The 4000 range of WebSocket close codes is left to applications; 1013 is the registered code for
// a temporary condition.
constexpr std::uint16_t kBindRefused = 4001;
constexpr std::uint16_t kAllocationFull = 4002;
constexpr std::uint16_t kAlreadyBound = 4003;
constexpr std::uint16_t kTryAgainLater = 1013;

}  // namespace

bool RelayHub::Register(std::size_t maxConnections) {
    const auto limit = static_cast<std::int64_t>(maxConnections);
    std::int64_t now = connections_.load();
    // Check and increment must be one step, or two threads could both take the last place. A
    // failed exchange reloads `now`, so the limit is tested again.
    do {
        if (now >= limit) {
            return false;
        }
    } while (!connections_.compare_exchange_weak(now, now + 1));
    return true;
}

void RelayHub::Unregister() {
    connections_.fetch_sub(1);
}

// The payload must already have the exact BIND length, since it is cut at fixed offsets. The
// window is half open: an allocation created at 1000 ms can bind up to 60999 and is refused from
// 61000.
RelayHub::BindCheck RelayHub::CheckBind(std::string_view payload, std::string_view nonce,
                                        std::int64_t nowMs) {
    const auto idBytes = payload.substr(0, RelayFrame::kIdBytes);
    const auto connectionData =
        payload.substr(RelayFrame::kIdBytes, RelayFrame::kConnectionDataBytes);
    const auto mac = payload.substr(RelayFrame::kIdBytes + RelayFrame::kConnectionDataBytes);
    auto found = store_.FindAllocation(std::string(idBytes));
    // Tested ahead of the general failure below, so that a store outage asks the client to retry
    // instead of refusing its credentials.
    if (found.Error() == StoreError::Unavailable || found.Error() == StoreError::Refused) {
        return {std::nullopt, kTryAgainLater, "try again later"};
    }
    // One refusal for every cause, so a prober learns nothing about which part was wrong.
    if (!found.Ok() || nowMs - found.Value().createdMs >= AllocationService::kBindWithinMs ||
        !crypto::ConstantTimeEqual(connectionData, found.Value().connectionData) ||
        !crypto::ConstantTimeEqual(
            mac, crypto::HmacSha256(found.Value().key,
                                    protocol::BindMessage(nonce, idBytes, connectionData)))) {
        return {std::nullopt, kBindRefused, "bind refused"};
    }
    // A connection already holds it: whether or not its group has room, this one is second.
    const auto marked = store_.MarkBound(found.Value().id);
    switch (marked.Error()) {
        case StoreError::None:
            return {found.Value(), 0, ""};
        case StoreError::AlreadyBound:
            return {std::nullopt, kAlreadyBound, "already bound"};
        case StoreError::Unavailable:
        case StoreError::Refused:
            return {std::nullopt, kTryAgainLater, "try again later"};
        // Covers, for instance, an allocation that disappeared between the lookup and the marking.
        default:
            return {std::nullopt, kBindRefused, "bind refused"};
    }
}

// Host or client may arrive first, and whichever does creates the group. The empty map entry is
// filled under the same lock, so no other thread sees a null group.
std::shared_ptr<RelayHub::Group> RelayHub::GroupFor(const std::string& hostAllocationId) {
    std::lock_guard lock(mutex_);
    auto& group = groups_[hostAllocationId];
    if (!group) {
        group = std::make_shared<Group>(NewDealSeed());
        group->hostAllocationId = hostAllocationId;
    }
    return group;
}

std::string RelayHub::NewDealSeed() {
    if (testDealSeed_.empty()) {
        return crypto::RandomBytes(protocol::kSeedBytes);
    }
    // Hashes "seed:0", "seed:1" and so on, so a replay needs the groups created in the same order.
    // The test seed is set without a lock and must be in place before the first join.
    return crypto::Sha256(testDealSeed_ + ":" + std::to_string(groupsMade_++));
}

StoreResult<RelayHub::Binding> RelayHub::Join(const Allocation& allocation,
                                              const std::shared_ptr<RelayPeer>& peer) {
    const std::string hostId = allocation.IsHost() ? allocation.id : allocation.hostAllocationId;
    auto group = GroupFor(hostId);
    auto joined = JoinGroup(group, allocation, peer);
    if (!joined.Ok()) {
        {
            // A refused join must not leave behind a group it created.
            std::lock_guard lock(mutex_);
            std::lock_guard groupLock(group->mutex);
            // The group lock was free since JoinGroup() returned, so the group may have gained
            // members or the id may belong to a newer group; both are checked again.
            auto it = groups_.find(hostId);
            if (it != groups_.end() && it->second == group && !group->host &&
                group->clients.empty()) {
                groups_.erase(it);
            }
        }
        // Runs after both locks are dropped, because the release may call the store inline.
        ReleaseLater(allocation.id);
    }
    return joined;
}

StoreResult<RelayHub::Binding> RelayHub::JoinGroup(const std::shared_ptr<Group>& shared,
                                                   const Allocation& allocation,
                                                   const std::shared_ptr<RelayPeer>& peer) {
    Group& group = *shared;
    std::lock_guard lock(group.mutex);
    // The host can leave between GroupFor() and this lock. Joining then would put the connection
    // in a group the map no longer holds.
    if (group.disbanded) {
        return StoreError::NotFound;
    }
    Binding binding{shared, kHostId, allocation.id, {}};
    if (allocation.IsHost()) {
        group.host = peer;
        // Clients that came before the host are announced to it through `connected`, and each of
        // them is told of the host here.
        for (const auto& [id, client] : group.clients) {
            binding.connected.push_back(id);
            client->Deliver(FrameType::Connected, kHostId, {});
        }
    } else {
        // The host is not counted: with `maxConnections` 1, one client gets in and the second is
        // refused.
        if (static_cast<int>(group.clients.size()) >= allocation.maxConnections) {
            return StoreError::Full;
        }
        // Ids start at 1, as 0 is the host, and a leaving client's id is not handed back, so
        // frames meant for it do not reach a newcomer.
        binding.clientId = group.nextClientId++;
        group.clients[binding.clientId] = peer;
        if (group.host) {
            group.host->Deliver(FrameType::Connected, binding.clientId, {});
            binding.connected.push_back(kHostId);
        }
    }
    return binding;
}

// The sender's id comes from its binding, not from the payload, so a client cannot pose as
// another. When client 2 sends to 0, the host receives DATA with peer 2. The raw target pointer
// stays valid because the group lock keeps the member in place.
bool RelayHub::Forward(const Binding& binding, std::uint32_t destination,
                       std::string_view payload) {
    Group& group = *binding.group;
    std::lock_guard lock(group.mutex);
    RelayPeer* target = nullptr;
    if (destination == kHostId) {
        target = group.host.get();
    } else if (auto it = group.clients.find(destination); it != group.clients.end()) {
        target = it->second.get();
    }
    if (target == nullptr) {
        return false;
    }
    target->Deliver(FrameType::Data, binding.clientId, payload);
    return true;
}

void RelayHub::DeliverToAllLocked(Group& group, FrameType type, std::uint32_t peer,
                                  std::string_view payload) {
    if (group.host) {
        group.host->Deliver(type, peer, payload);
    }
    for (const auto& [id, client] : group.clients) {
        client->Deliver(type, peer, payload);
    }
}

void RelayHub::Deal(const Binding& binding) {
    Group& group = *binding.group;
    // Drawing and queueing under one lock gives every member the deals in number order, with none
    // queued after a reveal.
    std::lock_guard lock(group.mutex);
    if (const auto deal = group.dealer.Next()) {
        DeliverToAllLocked(group, FrameType::Deal, binding.clientId, protocol::DealPayload(*deal));
    }
}

void RelayHub::Reveal(const Binding& binding) {
    Group& group = *binding.group;
    std::lock_guard lock(group.mutex);
    DeliverToAllLocked(group, FrameType::Reveal, binding.clientId, group.dealer.Reveal());
}

// Clearing the members makes a later Leave() by one of these clients find nothing to erase, so no
// second notice is sent. The Group itself lives on while bindings point to it.
void RelayHub::DisbandLocked(Group& group) {
    group.disbanded = true;
    group.host.reset();
    for (const auto& [id, client] : group.clients) {
        client->Deliver(FrameType::Disconnected, kHostId, {});
        client->Close(1000, "host left");
    }
    group.clients.clear();
}

void RelayHub::Leave(const Binding& binding) {
    Group& group = *binding.group;
    bool disband = false;
    {
        std::lock_guard lock(group.mutex);
        if (binding.IsHost()) {
            if (!group.disbanded) {
                DisbandLocked(group);
                disband = true;
            }
        } else if (group.clients.erase(binding.clientId) > 0 && group.host) {
            group.host->Deliver(FrameType::Disconnected, binding.clientId, {});
        }
    }
    // The map entry is erased only after the group lock is released, since taking the hub lock
    // inside it would reverse the lock order and could deadlock.
    if (disband) {
        std::lock_guard lock(mutex_);
        groups_.erase(group.hostAllocationId);
    }
    ReleaseLater(binding.allocationId);
}

void RelayHub::ReleaseLater(const std::string& allocationId) {
    if (offload_) {
        // The id is copied because the binding may be gone when the task runs; the hub must
        // outlive its queued tasks.
        offload_([this, allocationId] { Release(allocationId); });
    } else {
        Release(allocationId);
    }
}

bool RelayHub::Release(const std::string& allocationId) {
    // The store is called before the lock is taken, so a slow store does not hold up other threads
    // here. insert() reports true only for a new id, so repeated failures log one warning.
    const auto released = store_.ReleaseAllocation(allocationId);
    std::lock_guard lock(releaseMutex_);
    if (released.Ok()) {
        unreleased_.erase(allocationId);
    } else if (unreleased_.insert(allocationId).second) {
        // Until it is released the allocation would stay bound to a connection that is gone.
        Log::Write(LogLevel::Warn, "relay release deferred",
                   {{"reason", std::string_view(released.Failure().reason)}});
    }
    return released.Ok();
}

void RelayHub::RetryReleases() {
    std::set<std::string> due;
    {
        std::lock_guard lock(releaseMutex_);
        // Works on a copy because Release() takes the same mutex and changes the set.
        due = unreleased_;
    }
    for (const std::string& id : due) {
        if (!Release(id)) {
            return;  // the store is still away: the next sweep tries again
        }
    }
}

void RelayHub::ReleaseHosts(const std::vector<std::string>& hostAllocationIds) {
    for (const std::string& id : hostAllocationIds) {
        std::shared_ptr<Group> group;
        {
            std::lock_guard lock(mutex_);
            auto it = groups_.find(id);
            if (it == groups_.end()) {
                continue;
            }
            group = it->second;
            // Once out of the map the group cannot be found by new joiners, and one already
            // holding the pointer will see `disbanded`. The clients' own allocations are released
            // when their connections go through Leave().
            groups_.erase(it);
        }
        std::lock_guard lock(group->mutex);
        DisbandLocked(*group);
    }
}

}  // namespace bg::server
