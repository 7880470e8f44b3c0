// The only way to the service's state. Every operation is atomic: it checks and changes
// in one step (a join tests slots and lock and takes the slot together), so handlers on
// several threads, or several processes over a shared store, never see half a change.
// Times are passed in from the server clock; the store never reads a clock itself.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "server/store/LobbyFilter.h"
#include "server/store/Records.h"
#include "server/store/StoreResult.h"

namespace bg::server {

class Store {
public:
    using CodeGenerator = std::function<std::string()>;

    virtual ~Store() = default;

    // Whether operations may wait on the network (then handlers run off the I/O threads).
    virtual bool MayBlock() const = 0;

    // --- sign-in tokens
    virtual StoreResult<bool> PutToken(const TokenRecord& record) = 0;
    // The player id of a token used within `idleMs` before `nowMs`; marks it used now.
    // An expired token is removed and answers NotFound.
    virtual StoreResult<std::string> UseToken(const std::string& tokenHash, std::int64_t nowMs,
                                              std::int64_t idleMs) = 0;
    virtual void ExpireTokens(std::int64_t unusedSinceMs) = 0;

    // --- lobbies
    // Stores `draft` under a fresh code from `newCode` (unique among live lobbies).
    virtual StoreResult<Lobby> CreateLobby(Lobby draft, const CodeGenerator& newCode,
                                           std::size_t maxLobbies) = 0;
    virtual StoreResult<Lobby> GetLobby(const std::string& id) = 0;
    // Adds the player when there is a slot and the lobby is unlocked; a member gets the
    // record unchanged. By id only public lobbies are found.
    virtual StoreResult<Lobby> JoinLobbyById(const std::string& id, const std::string& playerId,
                                             std::int64_t nowMs) = 0;
    virtual StoreResult<Lobby> JoinLobbyByCode(const std::string& code, const std::string& playerId,
                                               std::int64_t nowMs) = 0;
    virtual StoreResult<bool> Heartbeat(const std::string& id, const std::string& hostId,
                                        std::int64_t nowMs) = 0;
    virtual StoreResult<Lobby> SetLocked(const std::string& id, const std::string& hostId,
                                         bool locked, std::int64_t nowMs) = 0;
    virtual StoreResult<bool> DeleteLobby(const std::string& id, const std::string& hostId) = 0;
    // `actorId` removes `playerId` (itself, or the host another). The last one out deletes
    // the lobby; a leaving host hands over to the longest-standing member.
    virtual StoreResult<bool> RemovePlayer(const std::string& id, const std::string& actorId,
                                           const std::string& playerId, std::int64_t nowMs) = 0;
    // Public lobbies matching every filter, oldest first, at most `count`.
    virtual StoreResult<std::vector<Lobby>> QueryLobbies(const std::vector<LobbyFilter>& filters,
                                                         std::size_t count) = 0;
    // Deletes lobbies whose last heartbeat is older than `heartbeatBeforeMs`.
    virtual void ExpireLobbies(std::int64_t heartbeatBeforeMs) = 0;
    virtual std::int64_t LobbyCount() = 0;

    // --- relay allocations
    virtual StoreResult<Allocation> CreateAllocation(const Allocation& allocation,
                                                     std::size_t maxAllocations) = 0;
    // The join code of a host allocation, made on first request; creator only.
    virtual StoreResult<std::string> JoinCode(const std::string& allocationId,
                                              const std::string& playerId,
                                              const CodeGenerator& newCode) = 0;
    // Adds `participant` (hostAllocationId and maxConnections filled in here) to the
    // allocation of `joinCode` when it has a free connection.
    virtual StoreResult<Allocation> JoinAllocation(const std::string& joinCode,
                                                   Allocation participant) = 0;
    virtual StoreResult<Allocation> FindAllocation(const std::string& idBytes) = 0;
    // Releases an allocation: a host allocation takes its join code, its participants and
    // its relay group, a joined one its seat. With `onlyIfHome` given, an allocation whose
    // group another relay process serves is left alone (answers false).
    virtual StoreResult<bool> ReleaseAllocation(const std::string& allocationId,
                                                const std::string& onlyIfHome) = 0;
    // Releases allocations created before `createdBeforeMs` that were never bound, and
    // answers the ids of the released host allocations.
    virtual std::vector<std::string> ExpireAllocations(std::int64_t createdBeforeMs) = 0;
    virtual std::int64_t AllocationCount() = 0;

    // --- relay groups (one per match, made by the first bind of one of its allocations)
    // Binds the unbound allocation `allocationId` into its group at `nowMs`: marks it
    // bound, makes the group on the first bind (with `seed`, served by `home`) and gives it
    // its seat under `secretHash` (the host 0, clients 1, 2, ... in bind order, never
    // reused). A group served by another process than `home` is answered `moved` and left
    // unchanged, unless that process is `takeOverFrom`: then `home` takes the group over.
    // NotFound, AlreadyBound, Full when every client seat is taken, or MatchOver when the
    // group's seed is already revealed (nothing is changed then).
    virtual StoreResult<SeatClaim> BindSeat(const std::string& allocationId,
                                            const std::string& secretHash, const std::string& seed,
                                            const std::string& home,
                                            const std::string& takeOverFrom,
                                            std::int64_t nowMs) = 0;
    virtual StoreResult<RelayGroup> GetRelayGroup(const std::string& hostAllocationId) = 0;
    // `home` takes the group over when `from` serves it; answers the group as it is after.
    virtual StoreResult<RelayGroup> TakeOverGroup(const std::string& hostAllocationId,
                                                  const std::string& from, const std::string& home,
                                                  std::int64_t nowMs) = 0;
    // One atomic step per deal: records `askerId` as the asker of the next deal and answers
    // its number (1 for the first), or 0 once the seed is revealed.
    virtual StoreResult<std::uint32_t> NextDeal(const std::string& hostAllocationId,
                                                std::uint32_t askerId) = 0;
    // Marks the group's seed revealed: nothing more is dealt.
    virtual StoreResult<bool> RevealSeed(const std::string& hostAllocationId) = 0;
    // The relay process serving these groups still holds them at `nowMs`.
    virtual void VouchGroups(const std::vector<std::string>& hostAllocationIds,
                             std::int64_t nowMs) = 0;
    // Releases the groups nobody has vouched for since `vouchedBeforeMs` (their process
    // is gone and no other took them over), at most a batch a call; answers their host
    // allocation ids.
    virtual std::vector<std::string> ExpireGroups(std::int64_t vouchedBeforeMs) = 0;

    // --- relay processes
    // A relay process says it is alive at `endpoint` ("ipv4:port"); a draining one takes
    // no new matches.
    virtual void AnnounceRelay(const std::string& endpoint, std::int64_t nowMs, bool draining) = 0;
    // Relays announced at or after `sinceMs` and not draining.
    virtual StoreResult<std::vector<std::string>> LiveRelays(std::int64_t sinceMs) = 0;
};

}  // namespace bg::server
