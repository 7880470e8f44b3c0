#include "server/relay/RelayHub.h"

#include "protocol/RelayFrame.h"
#include "server/core/Log.h"

namespace bg::server {

namespace {

using protocol::FrameType;

std::shared_ptr<const std::string> Notice(FrameType type, std::uint32_t peer) {
    return std::make_shared<const std::string>(protocol::BuildFrame(type, peer));
}

}  // namespace

bool RelayHub::Register(const std::shared_ptr<RelayPeer>& peer, std::size_t maxConnections) {
    std::lock_guard lock(mutex_);
    if (peers_.size() >= maxConnections) {
        return false;
    }
    peers_[peer.get()] = peer;
    return true;
}

void RelayHub::Unregister(RelayPeer* peer) {
    std::lock_guard lock(mutex_);
    peers_.erase(peer);
}

std::int64_t RelayHub::ConnectionCount() {
    std::lock_guard lock(mutex_);
    return static_cast<std::int64_t>(peers_.size());
}

std::shared_ptr<RelayHub::Group> RelayHub::GroupFor(const std::string& hostAllocationId) {
    std::lock_guard lock(mutex_);
    auto& group = groups_[hostAllocationId];
    if (!group) {
        group = std::make_shared<Group>();
        group->hostAllocationId = hostAllocationId;
    }
    return group;
}

StoreResult<RelayHub::Binding> RelayHub::Bind(const Allocation& allocation,
                                              const std::shared_ptr<RelayPeer>& peer) {
    const std::string hostId = allocation.IsHost() ? allocation.id : allocation.hostAllocationId;
    auto group = GroupFor(hostId);
    auto bound = BindInGroup(group, allocation, peer);
    if (!bound.Ok()) {
        // A refused bind must not leave behind a group it created.
        std::lock_guard lock(mutex_);
        std::lock_guard groupLock(group->mutex);
        auto it = groups_.find(hostId);
        if (it != groups_.end() && it->second == group && !group->host && group->clients.empty()) {
            groups_.erase(it);
        }
    }
    return bound;
}

StoreResult<RelayHub::Binding> RelayHub::BindInGroup(const std::shared_ptr<Group>& group,
                                                     const Allocation& allocation,
                                                     const std::shared_ptr<RelayPeer>& peer) {
    std::lock_guard lock(group->mutex);
    if (group->disbanded) {
        return StoreError::NotFound;
    }
    if (!allocation.IsHost() &&
        static_cast<int>(group->clients.size()) >= allocation.maxConnections) {
        return StoreError::Full;
    }
    auto marked = store_.MarkBound(allocation.id);
    if (!marked.Ok()) {
        return marked.Error();
    }
    Binding binding{group, kHostId, allocation.id, {}};
    if (allocation.IsHost()) {
        group->host = peer;
        binding.ownFrames.push_back(Notice(FrameType::Bound, kHostId));
        for (const auto& [id, client] : group->clients) {
            binding.ownFrames.push_back(Notice(FrameType::Connected, id));
            client->Deliver(Notice(FrameType::Connected, kHostId));
        }
    } else {
        binding.clientId = group->nextClientId++;
        group->clients[binding.clientId] = peer;
        binding.ownFrames.push_back(Notice(FrameType::Bound, binding.clientId));
        if (group->host) {
            group->host->Deliver(Notice(FrameType::Connected, binding.clientId));
            binding.ownFrames.push_back(Notice(FrameType::Connected, kHostId));
        }
    }
    return binding;
}

bool RelayHub::Forward(const Binding& binding, std::uint32_t destination,
                       std::shared_ptr<const std::string> frame) {
    Group& group = *binding.group;
    std::shared_ptr<RelayPeer> target;
    {
        std::lock_guard lock(group.mutex);
        if (destination == kHostId) {
            target = group.host;
        } else if (auto it = group.clients.find(destination); it != group.clients.end()) {
            target = it->second;
        }
    }
    if (!target) {
        return false;
    }
    target->Deliver(std::move(frame));
    return true;
}

void RelayHub::DisbandLocked(Group& group) {
    group.disbanded = true;
    group.host.reset();
    for (const auto& [id, client] : group.clients) {
        client->Deliver(Notice(FrameType::Disconnected, kHostId));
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
            group.host->Deliver(Notice(FrameType::Disconnected, binding.clientId));
        }
    }
    if (disband) {
        std::lock_guard lock(mutex_);
        groups_.erase(group.hostAllocationId);
    }
    if (offload_) {
        offload_([this, id = binding.allocationId] { Release(id); });
    } else {
        Release(binding.allocationId);
    }
}

bool RelayHub::Release(const std::string& allocationId) {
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
            groups_.erase(it);
        }
        std::lock_guard lock(group->mutex);
        DisbandLocked(*group);
    }
}

std::vector<std::shared_ptr<RelayPeer>> RelayHub::Peers() {
    std::lock_guard lock(mutex_);
    std::vector<std::shared_ptr<RelayPeer>> peers;
    peers.reserve(peers_.size());
    for (const auto& [raw, weak] : peers_) {
        if (auto peer = weak.lock()) {
            peers.push_back(std::move(peer));
        }
    }
    return peers;
}

void RelayHub::TickAll(std::int64_t nowMs) {
    for (const auto& peer : Peers()) {
        peer->Tick(nowMs);
    }
}

void RelayHub::CloseAll(std::uint16_t code, const std::string& reason) {
    for (const auto& peer : Peers()) {
        peer->Close(code, reason);
    }
}

}  // namespace bg::server
