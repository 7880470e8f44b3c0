/*
 * Holds tokens, lobbies, relay allocations with their groups, and relay announcements in process
 * memory. Tokens are spread over shards with a mutex apiece; lobbies, allocations (together with
 * groups) and relays have one mutex each, and no method takes a second mutex while holding one.
 * Public calls lock, check and then change; helpers named Locked, and Change(), expect the caller
 * to hold the lock. Each area pairs its records with ordered side indexes (last use, heartbeat,
 * creation, vouch), so that an expiry sweep reads only from the oldest end. A record and its index
 * entries therefore have to change together.
 */
#include "server/store/MemoryStore.h"

#include <algorithm>

namespace bg::server {

// ---- sign-in tokens

namespace {

// Integer division gives the bucket number: 60000 to 119999 are minute 1, and 120000 starts minute
// 2.
std::int64_t MinuteOf(std::int64_t ms) {
    return ms / 60000;
}

}  // namespace

// The bucket stores the address of the key, not a copy of its text, so `key` must be the string
// inside the tokens map and must be unfiled before that entry goes.
void MemoryStore::TokenShard::File(const std::string& key, std::int64_t usedMs) {
    byMinute[MinuteOf(usedMs)].insert(&key);
}

// Finds the bucket from `usedMs`, so it needs the time the token is currently filed under, or one
// in the same minute. Emptied buckets are dropped, which keeps byMinute to minutes that still hold
// tokens. A key that is not filed changes nothing.
void MemoryStore::TokenShard::Unfile(const std::string& key, std::int64_t usedMs) {
    auto minute = byMinute.find(MinuteOf(usedMs));
    if (minute != byMinute.end() && minute->second.erase(&key) > 0 && minute->second.empty()) {
        byMinute.erase(minute);
    }
}

// Picks the shard by the first byte alone; the cast to unsigned keeps bytes above 127 from giving
// a negative number. The same hash always lands in the same shard, so one shard lock covers all
// work on a token.
MemoryStore::TokenShard& MemoryStore::ShardOf(const std::string& tokenHash) {
    // The hash is SHA-256 output: its first byte is already uniform.
    const auto first = tokenHash.empty() ? 0u : static_cast<unsigned char>(tokenHash[0]);
    return tokenShards_[first % kTokenShards];
}

// Stores a token, replacing any record already held under the same hash.
StoreResult<bool> MemoryStore::PutToken(const TokenRecord& record) {
    TokenShard& shard = ShardOf(record.tokenHash);
    std::lock_guard lock(shard.mutex);
    auto [it, fresh] = shard.tokens.try_emplace(record.tokenHash, record);
    if (!fresh) {
        // The old lastUsedMs is what locates the old bucket, so this comes before the record is
        // overwritten.
        shard.Unfile(it->first, it->second.lastUsedMs);
        it->second = record;
    }
    // Files the map's own key and not record.tokenHash, whose address would dangle once the
    // caller's record is gone.
    shard.File(it->first, record.lastUsedMs);
    return true;
}

// Checks a token and renews it in one step under the shard lock. An idle time of exactly `idleMs`
// already counts as expired, and an expired token is removed on the spot and answered like an
// unknown one.
StoreResult<std::string> MemoryStore::UseToken(const std::string& tokenHash, std::int64_t nowMs,
                                               std::int64_t idleMs) {
    TokenShard& shard = ShardOf(tokenHash);
    std::lock_guard lock(shard.mutex);
    auto it = shard.tokens.find(tokenHash);
    if (it == shard.tokens.end()) {
        return StoreError::NotFound;
    }
    const std::int64_t lastUsedMs = it->second.lastUsedMs;
    if (nowMs - lastUsedMs >= idleMs) {
        // Unfile() needs the address of the key, which the erase on the next line destroys.
        shard.Unfile(it->first, lastUsedMs);
        shard.tokens.erase(it);
        return StoreError::NotFound;
    }
    // Uses within one minute leave the buckets alone: after a use at 60500, one at 119000 is still
    // minute 1, while one at 120000 moves the token to minute 2. The exact time is stored below in
    // either case.
    if (MinuteOf(nowMs) != MinuteOf(lastUsedMs)) {
        shard.Unfile(it->first, lastUsedMs);
        shard.File(it->first, nowMs);
    }
    it->second.lastUsedMs = nowMs;
    return it->second.playerId;
}

void MemoryStore::ExpireTokens(std::int64_t unusedSinceMs) {
    // Whole minutes that ended by `unusedSinceMs`; the minute it falls in waits for the next
    // sweep (a use checks the exact time anyway).
    for (TokenShard& shard : tokenShards_) {
        // Taken per shard and released before the next one, so a sweep never blocks the whole
        // token store at once.
        std::lock_guard lock(shard.mutex);
        // The left side is the last millisecond of the oldest bucket. Minute 2 ends at 179999, so
        // a limit of 150000 leaves it and 179999 sweeps it. Buckets are in time order, so the
        // first one that is too recent ends the work for this shard.
        while (!shard.byMinute.empty() &&
               (shard.byMinute.begin()->first + 1) * 60000 - 1 <= unusedSinceMs) {
            for (const std::string* key : shard.byMinute.begin()->second) {
                const std::string copy = *key;  // the key must outlive its own erase
                shard.tokens.erase(copy);
            }
            shard.byMinute.erase(shard.byMinute.begin());
        }
    }
}

// ---- lobbies

void MemoryStore::IndexLocked(const Lobby& lobby) {
    lobbiesByHeartbeat_.emplace(lobby.heartbeatMs, lobby.seq);
    for (const LobbyIndex& index : IndexesOf(lobby)) {
        // Creates the set when this is the first lobby under that index value.
        indexes_[index].insert(lobby.seq);
    }
}

// Works out the index keys again from the lobby's fields, so it must run while they are as they
// were when indexed. The lookup below is not checked and relies on that. Emptied sets are removed,
// so slot values no longer used do not pile up.
void MemoryStore::UnindexLocked(const Lobby& lobby) {
    lobbiesByHeartbeat_.erase({lobby.heartbeatMs, lobby.seq});
    for (const LobbyIndex& index : IndexesOf(lobby)) {
        auto it = indexes_.find(index);
        it->second.erase(lobby.seq);
        if (it->second.empty()) {
            indexes_.erase(it);
        }
    }
}

// The way to edit fields that decide index membership or the heartbeat order: the lobby leaves its
// indexes under the old values and enters them under the new. `edit` must leave seq alone, since
// lobbies_ is keyed by it.
template <class Edit>
void MemoryStore::Change(Seq seq, Edit edit) {
    Lobby& lobby = lobbies_.at(seq);
    UnindexLocked(lobby);
    edit(lobby);
    IndexLocked(lobby);
}

// Stores a new lobby under a fresh code and sequence number. The capacity check and the insert
// share one lock, so simultaneous creations cannot pass the limit together.
StoreResult<Lobby> MemoryStore::CreateLobby(Lobby draft, const CodeGenerator& newCode,
                                            std::size_t maxLobbies) {
    std::lock_guard lock(lobbyMutex_);
    if (lobbies_.size() >= maxLobbies) {
        return StoreError::Capacity;
    }
    // Draws until the code is one no current lobby has. newCode() runs with the lobby lock held.
    do {
        draft.code = newCode();
    } while (lobbyByCode_.contains(draft.code));
    // Sequence numbers only rise, which is what makes the index sets, ordered by seq, run in
    // creation order.
    draft.seq = nextSeq_++;
    // Both lookups are filled before the draft is moved into lobbies_, because the move may empty
    // its id and code strings.
    lobbyById_[draft.id] = draft.seq;
    lobbyByCode_[draft.code] = draft.seq;
    const Lobby& stored = lobbies_.emplace(draft.seq, std::move(draft)).first->second;
    IndexLocked(stored);
    return stored;
}

StoreResult<Lobby> MemoryStore::GetLobby(const std::string& id) {
    std::lock_guard lock(lobbyMutex_);
    auto it = lobbyById_.find(id);
    if (it == lobbyById_.end()) {
        return StoreError::NotFound;
    }
    return lobbies_.at(it->second);
}

// Shared by both ways of joining. Membership is tested first, so a repeated join succeeds without
// a change even when the lobby has since been locked or filled.
StoreResult<Lobby> MemoryStore::JoinLocked(Seq seq, const std::string& playerId,
                                           std::int64_t nowMs) {
    const Lobby& lobby = lobbies_.at(seq);
    if (lobby.HasMember(playerId)) {
        return lobby;
    }
    if (lobby.isLocked) {
        return StoreError::Locked;
    }
    if (lobby.AvailableSlots() <= 0) {
        return StoreError::Full;
    }
    // Goes through Change() because the new player can take the last free slot, which moves the
    // lobby out of the open index.
    Change(seq, [&](Lobby& l) {
        l.players.push_back({playerId, nowMs});
        l.updatedMs = nowMs;
    });
    // `lobby` refers to the stored record, edited in place by Change(), so the answer includes the
    // new player.
    return lobby;
}

// A private lobby is answered as NotFound, the same as an unknown id, even to someone who is
// already a member.
StoreResult<Lobby> MemoryStore::JoinLobbyById(const std::string& id, const std::string& playerId,
                                              std::int64_t nowMs) {
    std::lock_guard lock(lobbyMutex_);
    auto it = lobbyById_.find(id);
    if (it == lobbyById_.end() || lobbies_.at(it->second).isPrivate) {
        return StoreError::NotFound;
    }
    return JoinLocked(it->second, playerId, nowMs);
}

// Unlike a join by id, this accepts private lobbies: knowing the code is enough.
StoreResult<Lobby> MemoryStore::JoinLobbyByCode(const std::string& code,
                                                const std::string& playerId, std::int64_t nowMs) {
    std::lock_guard lock(lobbyMutex_);
    auto it = lobbyByCode_.find(code);
    if (it == lobbyByCode_.end()) {
        return StoreError::NotFound;
    }
    return JoinLocked(it->second, playerId, nowMs);
}

// Renews a lobby's time before expiry; only its current host may do so. updatedMs is left as it
// was.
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
    // Only the heartbeat index follows a heartbeat; the query indexes stay as they are.
    lobbiesByHeartbeat_.erase({lobby.heartbeatMs, lobby.seq});
    lobby.heartbeatMs = nowMs;
    lobbiesByHeartbeat_.emplace(nowMs, lobby.seq);
    return true;
}

// Sets the lock through Change(), since a locked lobby must leave the open index and an unlocked
// one with a free slot must return to it. Setting the state it already has still renews updatedMs.
StoreResult<Lobby> MemoryStore::SetLocked(const std::string& id, const std::string& hostId,
                                          bool locked, std::int64_t nowMs) {
    std::lock_guard lock(lobbyMutex_);
    auto it = lobbyById_.find(id);
    if (it == lobbyById_.end()) {
        return StoreError::NotFound;
    }
    if (lobbies_.at(it->second).hostId != hostId) {
        return StoreError::Forbidden;
    }
    Change(it->second, [&](Lobby& lobby) {
        lobby.isLocked = locked;
        lobby.updatedMs = nowMs;
    });
    return lobbies_.at(it->second);
}

// Removes a lobby that must exist. The record goes last, because the steps before it read its
// fields. `seq` is taken by value since callers pass it out of index entries that are erased here.
void MemoryStore::EraseLobbyLocked(Seq seq) {
    auto it = lobbies_.find(seq);
    UnindexLocked(it->second);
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

// Serves both leaving and kicking: players may remove themselves, and the host may remove anyone.
// Removing the only player deletes the lobby.
StoreResult<bool> MemoryStore::RemovePlayer(const std::string& id, const std::string& actorId,
                                            const std::string& playerId, std::int64_t nowMs) {
    std::lock_guard lock(lobbyMutex_);
    auto it = lobbyById_.find(id);
    if (it == lobbyById_.end()) {
        return StoreError::NotFound;
    }
    const Seq seq = it->second;
    const Lobby& lobby = lobbies_.at(seq);
    if (actorId != playerId && actorId != lobby.hostId) {
        return StoreError::Forbidden;
    }
    if (!lobby.HasMember(playerId)) {
        return StoreError::NotFound;
    }
    if (lobby.players.size() == 1) {
        EraseLobbyLocked(seq);
        return true;
    }
    Change(seq, [&](Lobby& l) {
        std::erase_if(l.players, [&](const LobbyPlayer& p) { return p.id == playerId; });
        // When the host leaves, the first remaining player takes over. Joins append, so with
        // players A, B, C and host A leaving, B becomes host. The heartbeat is reset so that the
        // new host gets a full interval before expiry.
        if (l.hostId == playerId) {
            l.hostId = l.players.front().id;
            l.heartbeatMs = nowMs;
        }
        l.updatedMs = nowMs;
    });
    return true;
}

// Walks one index in creation order and tests every filter on each lobby. It stops at `count`
// matches, at the examination limit or at the end, so matches beyond that limit are not returned.
StoreResult<std::vector<Lobby>> MemoryStore::QueryLobbies(const std::vector<LobbyFilter>& filters,
                                                          std::size_t count) {
    std::lock_guard lock(lobbyMutex_);
    // The smallest index the filters allow; a missing index holds nothing.
    static const std::set<Seq> kNone;
    // Set by the first pass of the loop, as CandidateIndexes() puts the public index first; the
    // walk below relies on that.
    const std::set<Seq>* candidates = nullptr;
    for (const LobbyIndex& index : CandidateIndexes(filters)) {
        auto it = indexes_.find(index);
        // Binds to a set that already exists, never to a temporary copy, so the pointer kept from
        // it stays good after this pass.
        const std::set<Seq>& members = it == indexes_.end() ? kNone : it->second;
        // With 500 public lobbies and 12 under a filtered slot value, the walk reads those 12. On
        // a tie the earlier index stays.
        if (candidates == nullptr || members.size() < candidates->size()) {
            candidates = &members;
        }
    }
    std::vector<Lobby> found;
    std::size_t examined = 0;
    for (auto seq = candidates->begin();
         seq != candidates->end() && found.size() < count && examined < kMaxExaminedLobbies;
         ++seq, ++examined) {
        const Lobby& lobby = lobbies_.at(*seq);
        // The chosen index covers at most part of the conditions, so all filters are tested again.
        // An empty filter list accepts each candidate.
        if (std::all_of(filters.begin(), filters.end(),
                        [&](const LobbyFilter& f) { return f.Matches(lobby); })) {
            found.push_back(lobby);
        }
    }
    return found;
}

// Removes lobbies from the oldest heartbeat on. With a limit of 5000, a heartbeat at 4999 expires
// and one at 5000 stays. EraseLobbyLocked() also takes out the heartbeat entry, which is what
// moves the loop forward.
void MemoryStore::ExpireLobbies(std::int64_t heartbeatBeforeMs) {
    std::lock_guard lock(lobbyMutex_);
    while (!lobbiesByHeartbeat_.empty() && lobbiesByHeartbeat_.begin()->first < heartbeatBeforeMs) {
        EraseLobbyLocked(lobbiesByHeartbeat_.begin()->second);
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
    // The limit counts host allocations only; participants are bounded by their host's
    // maxConnections.
    if (hosts_.size() >= maxAllocations) {
        return StoreError::Capacity;
    }
    allocations_[allocation.id] = allocation;
    allocationByBytes_[allocation.idBytes] = allocation.id;
    hosts_[allocation.id] = {};
    // Listed here until a bind, so that allocations nobody connects with can expire by age.
    unboundByCreation_.emplace(allocation.createdMs, allocation.id);
    return allocation;
}

// Gives the host's creator the join code, made on the first request and the same on later ones. A
// participant's allocation is answered as NotFound.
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

// Adds a participant allocation under the host that owns the join code.
StoreResult<Allocation> MemoryStore::JoinAllocation(const std::string& joinCode,
                                                    Allocation participant) {
    std::lock_guard lock(allocationMutex_);
    auto code = hostByJoinCode_.find(joinCode);
    if (code == hostByJoinCode_.end()) {
        return StoreError::NotFound;
    }
    const Allocation& hostAllocation = allocations_.at(code->second);
    HostState& host = hosts_.at(code->second);
    // Places are taken when joining, not when connecting. With maxConnections 1, a second join is
    // Full until the first participant is released, whether or not that one ever bound.
    if (static_cast<int>(host.participants.size()) >= hostAllocation.maxConnections) {
        return StoreError::Full;
    }
    // These fields are overwritten from the host allocation, so both sides are sent to the same
    // relay address, and BindSeat() can check the limit on the participant's own record.
    participant.hostAllocationId = hostAllocation.id;
    participant.hostConnectionData = hostAllocation.connectionData;
    participant.maxConnections = hostAllocation.maxConnections;
    participant.relayIpv4 = hostAllocation.relayIpv4;
    participant.relayPort = hostAllocation.relayPort;
    host.participants.push_back(participant.id);
    allocations_[participant.id] = participant;
    allocationByBytes_[participant.idBytes] = participant.id;
    unboundByCreation_.emplace(participant.createdMs, participant.id);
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

// Removes an allocation from every table; an unknown id does nothing. Releasing a host also
// releases its participants and its group, while releasing a participant only frees its place and
// its seat.
void MemoryStore::ReleaseLocked(const std::string& allocationId) {
    auto it = allocations_.find(allocationId);
    if (it == allocations_.end()) {
        return;
    }
    // A copy, because the fields are still needed after the record is erased below.
    const Allocation allocation = it->second;
    allocationByBytes_.erase(allocation.idBytes);
    unboundByCreation_.erase({allocation.createdMs, allocation.id});
    allocations_.erase(it);
    if (allocation.IsHost()) {
        // The host's state is moved out and its entry erased before the participants are released.
        // Each nested call then finds no host entry, and so does not erase from the list this loop
        // is walking.
        HostState host = std::move(hosts_.at(allocation.id));
        hosts_.erase(allocation.id);
        hostByJoinCode_.erase(host.joinCode);
        for (const std::string& participant : host.participants) {
            ReleaseLocked(participant);
        }
        groups_.erase(allocation.id);
        if (auto vouched = vouchedMs_.find(allocation.id); vouched != vouchedMs_.end()) {
            groupsByVouch_.erase({vouched->second, allocation.id});
            vouchedMs_.erase(vouched);
        }
        return;
    }
    auto host = hosts_.find(allocation.hostAllocationId);
    if (host != hosts_.end()) {
        std::erase(host->second.participants, allocation.id);
    }
    if (auto group = groups_.find(allocation.hostAllocationId); group != groups_.end()) {
        std::erase_if(group->second.seats,
                      [&](const RelaySeat& seat) { return seat.allocationId == allocation.id; });
    }
}

// With `onlyIfHome` given, a group that now lives at another home is left alone and the answer is
// false, so a relay that has lost a group cannot release it. Without a group, or with an unknown
// id, the answer is true.
StoreResult<bool> MemoryStore::ReleaseAllocation(const std::string& allocationId,
                                                 const std::string& onlyIfHome) {
    std::lock_guard lock(allocationMutex_);
    if (!onlyIfHome.empty()) {
        if (auto it = allocations_.find(allocationId); it != allocations_.end()) {
            auto group = groups_.find(it->second.HostAllocationId());
            if (group != groups_.end() && group->second.home != onlyIfHome) {
                return false;
            }
        }
    }
    ReleaseLocked(allocationId);
    return true;
}

// Releases allocations that were created before the limit and never bound, and returns only the
// ids of hosts. An unbound host takes its participants along, including those already bound.
std::vector<std::string> MemoryStore::ExpireAllocations(std::int64_t createdBeforeMs) {
    std::lock_guard lock(allocationMutex_);
    std::vector<std::string> releasedHosts;
    // Releasing a host takes its unbound participants out of the index as well.
    while (!unboundByCreation_.empty() && unboundByCreation_.begin()->first < createdBeforeMs) {
        // Copied because ReleaseLocked() erases the entry it comes from.
        const std::string id = unboundByCreation_.begin()->second;
        if (allocations_.at(id).IsHost()) {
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

// ---- relay groups

void MemoryStore::VouchLocked(const std::string& hostAllocationId, std::int64_t nowMs) {
    // try_emplace leaves an earlier time in place, and that time is needed to find and remove the
    // old entry in groupsByVouch_. Each group thus has one entry there, under its latest vouch.
    auto [it, added] = vouchedMs_.try_emplace(hostAllocationId, nowMs);
    if (!added) {
        groupsByVouch_.erase({it->second, hostAllocationId});
        it->second = nowMs;
    }
    groupsByVouch_.emplace(nowMs, hostAllocationId);
}

// Turns an unbound allocation into a seat in its host's group. An allocation binds once; a second
// try gets AlreadyBound.
StoreResult<SeatClaim> MemoryStore::BindSeat(const std::string& allocationId,
                                             const std::string& secretHash, const std::string& seed,
                                             const std::string& home,
                                             const std::string& takeOverFrom, std::int64_t nowMs) {
    std::lock_guard lock(allocationMutex_);
    auto it = allocations_.find(allocationId);
    if (it == allocations_.end()) {
        return StoreError::NotFound;
    }
    Allocation& allocation = it->second;
    if (allocation.bound) {
        return StoreError::AlreadyBound;
    }
    const std::string& hostId = allocation.HostAllocationId();
    // Whoever binds first, host or participant, makes the group and fixes its seed; the seeds
    // passed by later binds are ignored.
    auto [found, made] = groups_.try_emplace(hostId);
    RelayGroup& group = found->second;
    if (made) {
        group.hostAllocationId = hostId;
        group.seed = seed;
        group.home = home;
    } else if (group.revealed) {
        return StoreError::MatchOver;
    } else if (group.home != home) {
        // The group lives at another home. Unless the caller named that home as the one to take
        // over from, it gets the group back with an empty seat and the flag set, and nothing is
        // changed.
        if (group.home != takeOverFrom) {
            return SeatClaim{group, {}, true};
        }
        group.home = home;
    }
    // Client id 0 marks the host's seat, which is why the count below skips it.
    RelaySeat seat{allocationId, 0, secretHash};
    if (!allocation.IsHost()) {
        const auto clients = std::count_if(group.seats.begin(), group.seats.end(),
                                           [](const RelaySeat& s) { return s.clientId != 0; });
        if (clients >= allocation.maxConnections) {
            // A group made by this very call is removed again, so that it does not stay behind
            // without a seat or a vouch.
            if (made) {
                groups_.erase(found);
            }
            return StoreError::Full;
        }
        // Counts up and is not turned back when a seat is released, so a later client does not
        // inherit the id of one that left.
        seat.clientId = group.nextClientId++;
    }
    group.seats.push_back(seat);
    allocation.bound = true;
    // From here on the allocation no longer expires by creation time; its group expires when
    // nobody vouches for it.
    unboundByCreation_.erase({allocation.createdMs, allocation.id});
    VouchLocked(hostId, nowMs);
    return SeatClaim{group, seat, false};
}

StoreResult<RelayGroup> MemoryStore::GetRelayGroup(const std::string& hostAllocationId) {
    std::lock_guard lock(allocationMutex_);
    auto it = groups_.find(hostAllocationId);
    if (it == groups_.end()) {
        return StoreError::NotFound;
    }
    return it->second;
}

// Moves the group only if its home is still `from`. If two relays both try to take over from A,
// the first becomes home and the second gets the group back naming the first, so callers must read
// `home` in the answer to learn who has it.
StoreResult<RelayGroup> MemoryStore::TakeOverGroup(const std::string& hostAllocationId,
                                                   const std::string& from, const std::string& home,
                                                   std::int64_t nowMs) {
    std::lock_guard lock(allocationMutex_);
    auto it = groups_.find(hostAllocationId);
    if (it == groups_.end()) {
        return StoreError::NotFound;
    }
    if (it->second.home == from) {
        it->second.home = home;
        VouchLocked(hostAllocationId, nowMs);
    }
    return it->second;
}

// Records who asked for a deal and answers with the group's Dealt() value, read after the asker
// was added. Once the seed is revealed nothing more is recorded and the answer is 0.
StoreResult<std::uint32_t> MemoryStore::NextDeal(const std::string& hostAllocationId,
                                                 std::uint32_t askerId) {
    std::lock_guard lock(allocationMutex_);
    auto it = groups_.find(hostAllocationId);
    if (it == groups_.end()) {
        return StoreError::NotFound;
    }
    RelayGroup& group = it->second;
    if (group.revealed) {
        return std::uint32_t{0};
    }
    // Appends the asker's id as four bytes, highest first: 258 becomes 0, 0, 1, 2. The fixed width
    // keeps the entries separable.
    for (int shift = 24; shift >= 0; shift -= 8) {
        group.askers.push_back(static_cast<char>((askerId >> shift) & 0xff));
    }
    return group.Dealt();
}

// One-way: nothing here clears the flag. Afterwards BindSeat() answers MatchOver for the group and
// NextDeal() answers 0. Repeating the call is harmless.
StoreResult<bool> MemoryStore::RevealSeed(const std::string& hostAllocationId) {
    std::lock_guard lock(allocationMutex_);
    auto it = groups_.find(hostAllocationId);
    if (it == groups_.end()) {
        return StoreError::NotFound;
    }
    it->second.revealed = true;
    return true;
}

void MemoryStore::VouchGroups(const std::vector<std::string>& hostAllocationIds,
                              std::int64_t nowMs) {
    std::lock_guard lock(allocationMutex_);
    for (const std::string& id : hostAllocationIds) {
        // Ids without a group are skipped, since VouchLocked() would otherwise add vouch entries
        // for a group that does not exist.
        if (groups_.contains(id)) {
            VouchLocked(id, nowMs);
        }
    }
}

// Releases groups last vouched for before the limit, together with their allocations, and returns
// their host allocation ids.
std::vector<std::string> MemoryStore::ExpireGroups(std::int64_t vouchedBeforeMs) {
    std::lock_guard lock(allocationMutex_);
    std::vector<std::string> released;
    while (!groupsByVouch_.empty() && groupsByVouch_.begin()->first < vouchedBeforeMs) {
        const std::string id = groupsByVouch_.begin()->second;
        // Both vouch entries are removed here and not left to ReleaseLocked(), which returns early
        // when the host allocation is gone; the loop would then meet the same entry forever.
        groupsByVouch_.erase(groupsByVouch_.begin());
        vouchedMs_.erase(id);
        released.push_back(id);
        ReleaseLocked(id);
        groups_.erase(id);  // a group whose host allocation had already gone
    }
    return released;
}

// ---- relay processes

void MemoryStore::AnnounceRelay(const std::string& endpoint, std::int64_t nowMs, bool draining) {
    std::lock_guard lock(relayMutex_);
    // Replaces the endpoint's earlier announcement, so both the time and the draining flag are the
    // latest ones told.
    relays_[endpoint] = {nowMs, draining};
}

// Lists relays announced at `sinceMs` or later that are not draining. Older announcements stay
// stored and are merely passed over, so a relay that announces itself again is listed again.
StoreResult<std::vector<std::string>> MemoryStore::LiveRelays(std::int64_t sinceMs) {
    std::lock_guard lock(relayMutex_);
    std::vector<std::string> live;
    for (const auto& [endpoint, process] : relays_) {
        if (process.announcedMs >= sinceMs && !process.draining) {
            live.push_back(endpoint);
        }
    }
    return live;
}

}  // namespace bg::server
