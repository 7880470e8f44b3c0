// The shared store on Redis, for several service processes over one database. Records
// are JSON texts under "bg:" keys (a relay group is a hash, see RedisCodec); sorted sets
// order lobbies (creation, heartbeat), tokens (last use), unbound allocations (creation)
// and relay groups (last vouched for) for queries and expiry. Every change that checks
// before it writes runs as WATCH/MULTI/EXEC and is retried when another writer got there
// first, so each operation stays atomic across processes; a deal and a reveal are one Lua
// script each (one atomic step, one round trip).
// Redis unreachable: operations answer Unavailable; the next call connects again.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "server/store/RedisConnection.h"
#include "server/store/Store.h"

namespace bg::server {

class RedisStore : public Store {
public:
    // `url` is redis://host:port/db; throws std::invalid_argument when it is not.
    explicit RedisStore(const std::string& url);

    bool MayBlock() const override { return true; }

    StoreResult<bool> PutToken(const TokenRecord& record) override;
    StoreResult<std::string> UseToken(const std::string& tokenHash, std::int64_t nowMs,
                                      std::int64_t idleMs) override;
    void ExpireTokens(std::int64_t unusedSinceMs) override;

    StoreResult<Lobby> CreateLobby(Lobby draft, const CodeGenerator& newCode,
                                   std::size_t maxLobbies) override;
    StoreResult<Lobby> GetLobby(const std::string& id) override;
    StoreResult<Lobby> JoinLobbyById(const std::string& id, const std::string& playerId,
                                     std::int64_t nowMs) override;
    StoreResult<Lobby> JoinLobbyByCode(const std::string& code, const std::string& playerId,
                                       std::int64_t nowMs) override;
    StoreResult<bool> Heartbeat(const std::string& id, const std::string& hostId,
                                std::int64_t nowMs) override;
    StoreResult<Lobby> SetLocked(const std::string& id, const std::string& hostId, bool locked,
                                 std::int64_t nowMs) override;
    StoreResult<bool> DeleteLobby(const std::string& id, const std::string& hostId) override;
    StoreResult<bool> RemovePlayer(const std::string& id, const std::string& actorId,
                                   const std::string& playerId, std::int64_t nowMs) override;
    StoreResult<std::vector<Lobby>> QueryLobbies(const std::vector<LobbyFilter>& filters,
                                                 std::size_t count) override;
    void ExpireLobbies(std::int64_t heartbeatBeforeMs) override;
    std::int64_t LobbyCount() override;

    StoreResult<Allocation> CreateAllocation(const Allocation& allocation,
                                             std::size_t maxAllocations) override;
    StoreResult<std::string> JoinCode(const std::string& allocationId, const std::string& playerId,
                                      const CodeGenerator& newCode) override;
    StoreResult<Allocation> JoinAllocation(const std::string& joinCode,
                                           Allocation participant) override;
    StoreResult<Allocation> FindAllocation(const std::string& idBytes) override;
    StoreResult<bool> ReleaseAllocation(const std::string& allocationId,
                                        const std::string& onlyIfHome) override;
    std::vector<std::string> ExpireAllocations(std::int64_t createdBeforeMs) override;
    std::int64_t AllocationCount() override;

    StoreResult<SeatClaim> BindSeat(const std::string& allocationId, const std::string& secretHash,
                                    const std::string& seed, const std::string& home,
                                    const std::string& takeOverFrom, std::int64_t nowMs) override;
    StoreResult<RelayGroup> GetRelayGroup(const std::string& hostAllocationId) override;
    StoreResult<RelayGroup> TakeOverGroup(const std::string& hostAllocationId,
                                          const std::string& from, const std::string& home,
                                          std::int64_t nowMs) override;
    StoreResult<std::uint32_t> NextDeal(const std::string& hostAllocationId,
                                        std::uint32_t askerId) override;
    StoreResult<bool> RevealSeed(const std::string& hostAllocationId) override;
    void VouchGroups(const std::vector<std::string>& hostAllocationIds,
                     std::int64_t nowMs) override;
    std::vector<std::string> ExpireGroups(std::int64_t vouchedBeforeMs) override;

    void AnnounceRelay(const std::string& endpoint, std::int64_t nowMs, bool draining) override;
    StoreResult<std::vector<std::string>> LiveRelays(std::int64_t sinceMs) override;

    using Commands = std::vector<std::vector<std::string>>;

private:
    class Lease;
    Lease Acquire();
    void Give(std::unique_ptr<RedisConnection> connection);

    std::string host_;
    int port_ = 6379;
    int db_ = 0;
    std::mutex mutex_;
    std::vector<std::unique_ptr<RedisConnection>> idle_;
};

}  // namespace bg::server
