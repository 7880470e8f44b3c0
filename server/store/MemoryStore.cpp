#include "server/store/MemoryStore.h"

#include <algorithm>

namespace bg::server {

// ---- sign-in tokens

StoreResult<bool> MemoryStore::PutToken(const TokenRecord& record) {
    std::lock_guard lock(tokenMutex_);
    tokens_[record.tokenHash] = record;
    return true;
}

StoreResult<std::string> MemoryStore::UseToken(const std::string& tokenHash, std::int64_t nowMs,
                                               std::int64_t idleMs) {
    std::lock_guard lock(tokenMutex_);
    auto it = tokens_.find(tokenHash);
    if (it == tokens_.end()) {
        return StoreError::NotFound;
    }
    if (nowMs - it->second.lastUsedMs >= idleMs) {
        tokens_.erase(it);
        return StoreError::NotFound;
    }
    it->second.lastUsedMs = nowMs;
    return it->second.playerId;
}

void MemoryStore::ExpireTokens(std::int64_t unusedSinceMs) {
    std::lock_guard lock(tokenMutex_);
    std::erase_if(tokens_, [&](const auto& e) { return e.second.lastUsedMs <= unusedSinceMs; });
}

// ---- lobbies

StoreResult<Lobby> MemoryStore::CreateLobby(Lobby draft, const CodeGenerator& newCode,
                                            std::size_t maxLobbies) {
    std::lock_guard lock(lobbyMutex_);
    if (lobbies_.size() >= maxLobbies) {
        return StoreError::Capacity;
    }
    do {
        draft.code = newCode();
    } while (lobbyByCode_.contains(draft.code));
    const std::uint64_t seq = nextSeq_++;
    lobbyById_[draft.id] = seq;
    lobbyByCode_[draft.code] = seq;
    return lobbies_.emplace(seq, std::move(draft)).first->second;
}

StoreResult<Lobby> MemoryStore::GetLobby(const std::string& id) {
    std::lock_guard lock(lobbyMutex_);
    auto it = lobbyById_.find(id);
    if (it == lobbyById_.end()) {
        return StoreError::NotFound;
    }
    return lobbies_.at(it->second);
}

StoreResult<Lobby> MemoryStore::JoinLocked(std::uint64_t seq, const std::string& playerId,
                                           std::int64_t nowMs) {
    Lobby& lobby = lobbies_.at(seq);
    if (lobby.HasMember(playerId)) {
        return lobby;
    }
    if (lobby.isLocked) {
        return StoreError::Locked;
    }
    if (lobby.AvailableSlots() <= 0) {
        return StoreError::Full;
    }
    lobby.players.push_back({playerId, nowMs});
    lobby.updatedMs = nowMs;
    return lobby;
}

StoreResult<Lobby> MemoryStore::JoinLobbyById(const std::string& id, const std::string& playerId,
                                              std::int64_t nowMs) {
    std::lock_guard lock(lobbyMutex_);
    auto it = lobbyById_.find(id);
    if (it == lobbyById_.end() || lobbies_.at(it->second).isPrivate) {
        return StoreError::NotFound;
    }
    return JoinLocked(it->second, playerId, nowMs);
}

StoreResult<Lobby> MemoryStore::JoinLobbyByCode(const std::string& code,
                                                const std::string& playerId, std::int64_t nowMs) {
    std::lock_guard lock(lobbyMutex_);
    auto it = lobbyByCode_.find(code);
    if (it == lobbyByCode_.end()) {
        return StoreError::NotFound;
    }
    return JoinLocked(it->second, playerId, nowMs);
}

StoreResult<bool> MemoryStore::Heartbeat(const std::string& id, const std::string& hostId,
                                         std::int64_t nowMs) {
    std::lock_guard lock(lobbyMutex_);
    auto it = lobbyById_.find(id);
    if (it == lobbyById_.end()) {
        return StoreError::NotFound;
    }
    Lobby& lobby = lobbies_.at(it->second);
    if (lobby.hostId != hostId) {
        return StoreError::Forbidden;
    }
    lobby.heartbeatMs = nowMs;
    return true;
}

StoreResult<Lobby> MemoryStore::SetLocked(const std::string& id, const std::string& hostId,
                                          bool locked, std::int64_t nowMs) {
    std::lock_guard lock(lobbyMutex_);
    auto it = lobbyById_.find(id);
    if (it == lobbyById_.end()) {
        return StoreError::NotFound;
    }
    Lobby& lobby = lobbies_.at(it->second);
    if (lobby.hostId != hostId) {
        return StoreError::Forbidden;
    }
    lobby.isLocked = locked;
    lobby.updatedMs = nowMs;
    return lobby;
}

void MemoryStore::EraseLobbyLocked(std::uint64_t seq) {
    auto it = lobbies_.find(seq);
    lobbyById_.erase(it->second.id);
    lobbyByCode_.erase(it->second.code);
    lobbies_.erase(it);
}

StoreResult<bool> MemoryStore::DeleteLobby(const std::string& id, const std::string& hostId) {
    std::lock_guard lock(lobbyMutex_);
    auto it = lobbyById_.find(id);
    if (it == lobbyById_.end()) {
        return StoreError::NotFound;
    }
    if (lobbies_.at(it->second).hostId != hostId) {
        return StoreError::Forbidden;
    }
    EraseLobbyLocked(it->second);
    return true;
}

StoreResult<bool> MemoryStore::RemovePlayer(const std::string& id, const std::string& actorId,
                                            const std::string& playerId, std::int64_t nowMs) {
    std::lock_guard lock(lobbyMutex_);
    auto it = lobbyById_.find(id);
    if (it == lobbyById_.end()) {
        return StoreError::NotFound;
    }
    const std::uint64_t seq = it->second;
    Lobby& lobby = lobbies_.at(seq);
    if (actorId != playerId && actorId != lobby.hostId) {
        return StoreError::Forbidden;
    }
    auto player = std::find_if(lobby.players.begin(), lobby.players.end(),
                               [&](const LobbyPlayer& p) { return p.id == playerId; });
    if (player == lobby.players.end()) {
        return StoreError::NotFound;
    }
    lobby.players.erase(player);
    if (lobby.players.empty()) {
        EraseLobbyLocked(seq);
        return true;
    }
    if (lobby.hostId == playerId) {
        lobby.hostId = lobby.players.front().id;
        lobby.heartbeatMs = nowMs;
    }
    lobby.updatedMs = nowMs;
    return true;
}

StoreResult<std::vector<Lobby>> MemoryStore::QueryLobbies(const std::vector<LobbyFilter>& filters,
                                                          std::size_t count) {
    std::lock_guard lock(lobbyMutex_);
    std::vector<Lobby> found;
    for (const auto& entry : lobbies_) {
        const Lobby& lobby = entry.second;
        if (found.size() >= count) {
            break;
        }
        if (!lobby.isPrivate &&
            std::all_of(filters.begin(), filters.end(),
                        [&](const LobbyFilter& f) { return f.Matches(lobby); })) {
            found.push_back(lobby);
        }
    }
    return found;
}

void MemoryStore::ExpireLobbies(std::int64_t heartbeatBeforeMs) {
    std::lock_guard lock(lobbyMutex_);
    std::vector<std::uint64_t> expired;
    for (const auto& [seq, lobby] : lobbies_) {
        if (lobby.heartbeatMs < heartbeatBeforeMs) {
            expired.push_back(seq);
        }
    }
    for (std::uint64_t seq : expired) {
        EraseLobbyLocked(seq);
    }
}

std::int64_t MemoryStore::LobbyCount() {
    std::lock_guard lock(lobbyMutex_);
    return static_cast<std::int64_t>(lobbies_.size());
}

// ---- relay allocations

StoreResult<Allocation> MemoryStore::CreateAllocation(const Allocation& allocation,
                                                      std::size_t maxAllocations) {
    std::lock_guard lock(allocationMutex_);
    if (allocations_.size() >= maxAllocations) {
        return StoreError::Capacity;
    }
    allocations_[allocation.id] = allocation;
    allocationByBytes_[allocation.idBytes] = allocation.id;
    hosts_[allocation.id] = {};
    return allocation;
}

StoreResult<std::string> MemoryStore::JoinCode(const std::string& allocationId,
                                               const std::string& playerId,
                                               const CodeGenerator& newCode) {
    std::lock_guard lock(allocationMutex_);
    auto it = allocations_.find(allocationId);
    if (it == allocations_.end() || !it->second.IsHost()) {
        return StoreError::NotFound;
    }
    if (it->second.creatorId != playerId) {
        return StoreError::Forbidden;
    }
    HostState& host = hosts_.at(allocationId);
    if (host.joinCode.empty()) {
        do {
            host.joinCode = newCode();
        } while (hostByJoinCode_.contains(host.joinCode));
        hostByJoinCode_[host.joinCode] = allocationId;
    }
    return host.joinCode;
}

StoreResult<Allocation> MemoryStore::JoinAllocation(const std::string& joinCode,
                                                    Allocation participant) {
    std::lock_guard lock(allocationMutex_);
    auto code = hostByJoinCode_.find(joinCode);
    if (code == hostByJoinCode_.end()) {
        return StoreError::NotFound;
    }
    const Allocation& hostAllocation = allocations_.at(code->second);
    HostState& host = hosts_.at(code->second);
    if (static_cast<int>(host.participants.size()) >= hostAllocation.maxConnections) {
        return StoreError::Full;
    }
    participant.hostAllocationId = hostAllocation.id;
    participant.hostConnectionData = hostAllocation.connectionData;
    participant.maxConnections = hostAllocation.maxConnections;
    participant.relayIpv4 = hostAllocation.relayIpv4;
    participant.relayPort = hostAllocation.relayPort;
    host.participants.push_back(participant.id);
    allocations_[participant.id] = participant;
    allocationByBytes_[participant.idBytes] = participant.id;
    return participant;
}

StoreResult<Allocation> MemoryStore::FindAllocation(const std::string& idBytes) {
    std::lock_guard lock(allocationMutex_);
    auto it = allocationByBytes_.find(idBytes);
    if (it == allocationByBytes_.end()) {
        return StoreError::NotFound;
    }
    return allocations_.at(it->second);
}

StoreResult<bool> MemoryStore::MarkBound(const std::string& allocationId) {
    std::lock_guard lock(allocationMutex_);
    auto it = allocations_.find(allocationId);
    if (it == allocations_.end()) {
        return StoreError::NotFound;
    }
    if (it->second.bound) {
        return StoreError::AlreadyBound;
    }
    it->second.bound = true;
    return true;
}

void MemoryStore::ReleaseLocked(const std::string& allocationId) {
    auto it = allocations_.find(allocationId);
    if (it == allocations_.end()) {
        return;
    }
    const Allocation allocation = it->second;
    allocationByBytes_.erase(allocation.idBytes);
    allocations_.erase(it);
    if (allocation.IsHost()) {
        HostState host = std::move(hosts_.at(allocation.id));
        hosts_.erase(allocation.id);
        hostByJoinCode_.erase(host.joinCode);
        for (const std::string& participant : host.participants) {
            ReleaseLocked(participant);
        }
        return;
    }
    auto host = hosts_.find(allocation.hostAllocationId);
    if (host != hosts_.end()) {
        std::erase(host->second.participants, allocation.id);
    }
}

void MemoryStore::ReleaseAllocation(const std::string& allocationId) {
    std::lock_guard lock(allocationMutex_);
    ReleaseLocked(allocationId);
}

std::vector<std::string> MemoryStore::ExpireAllocations(std::int64_t createdBeforeMs) {
    std::lock_guard lock(allocationMutex_);
    std::vector<std::string> expired;
    for (const auto& [id, allocation] : allocations_) {
        if (!allocation.bound && allocation.createdMs < createdBeforeMs) {
            expired.push_back(id);
        }
    }
    std::vector<std::string> releasedHosts;
    for (const std::string& id : expired) {
        auto it = allocations_.find(id);
        if (it == allocations_.end()) {
            continue;  // went with its host earlier in this sweep
        }
        if (it->second.IsHost()) {
            releasedHosts.push_back(id);
        }
        ReleaseLocked(id);
    }
    return releasedHosts;
}

std::int64_t MemoryStore::AllocationCount() {
    std::lock_guard lock(allocationMutex_);
    return static_cast<std::int64_t>(hosts_.size());
}

// ---- relay processes

void MemoryStore::AnnounceRelay(const std::string& endpoint, std::int64_t nowMs) {
    std::lock_guard lock(relayMutex_);
    relays_[endpoint] = nowMs;
}

StoreResult<std::vector<std::string>> MemoryStore::LiveRelays(std::int64_t sinceMs) {
    std::lock_guard lock(relayMutex_);
    std::vector<std::string> live;
    for (const auto& [endpoint, announcedMs] : relays_) {
        if (announcedMs >= sinceMs) {
            live.push_back(endpoint);
        }
    }
    return live;
}

}  // namespace bg::server
