// The embedded store: everything in this process's memory, one lock per kind of record.
// Each operation holds its lock from check to change, which makes it atomic. Every
// periodic expiry reads an index ordered by time and takes only what is due, so a sweep
// costs what it removes, not what is stored.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "server/store/LobbyIndex.h"
#include "server/store/Store.h"

namespace bg::server {

class MemoryStore : public Store {
public:
    bool MayBlock() const override { return false; }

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

private:
    using Seq = std::int64_t;

    // Lobbies are kept in creation order (by sequence number) so queries answer oldest
    // first. A change to a lobby goes through Change(), which keeps its heartbeat entry
    // and its query indexes in step.
    StoreResult<Lobby> JoinLocked(Seq seq, const std::string& playerId, std::int64_t nowMs);
    template <class Edit>
    void Change(Seq seq, Edit edit);
    void IndexLocked(const Lobby& lobby);
    void UnindexLocked(const Lobby& lobby);
    void EraseLobbyLocked(Seq seq);
    void ReleaseLocked(const std::string& allocationId);
    void VouchLocked(const std::string& hostAllocationId, std::int64_t nowMs);

    // Tokens are split over shards by hash, each with its own lock, so that sign-ins on
    // several threads rarely meet and a growing table rehashes a small part at a time.
    // For expiry each token is also filed under the minute of its last use (a pointer to
    // its key), so a use costs at most a move between two minutes and a sweep takes whole
    // minutes that are due.
    struct TokenShard {
        std::mutex mutex;
        std::unordered_map<std::string, TokenRecord> tokens;
        std::map<std::int64_t, std::unordered_set<const std::string*>> byMinute;

        void File(const std::string& key, std::int64_t usedMs);
        void Unfile(const std::string& key, std::int64_t usedMs);
    };
    static constexpr std::size_t kTokenShards = 256;
    TokenShard& ShardOf(const std::string& tokenHash);
    std::array<TokenShard, kTokenShards> tokenShards_;

    std::mutex lobbyMutex_;
    Seq nextSeq_ = 0;
    std::map<Seq, Lobby> lobbies_;
    std::unordered_map<std::string, Seq> lobbyById_;
    std::unordered_map<std::string, Seq> lobbyByCode_;
    std::set<std::pair<std::int64_t, Seq>> lobbiesByHeartbeat_;
    std::map<LobbyIndex, std::set<Seq>> indexes_;

    struct HostState {
        std::string joinCode;
        std::vector<std::string> participants;
    };
    std::mutex allocationMutex_;
    std::unordered_map<std::string, Allocation> allocations_;
    std::unordered_map<std::string, std::string> allocationByBytes_;
    std::unordered_map<std::string, HostState> hosts_;
    std::unordered_map<std::string, std::string> hostByJoinCode_;
    std::set<std::pair<std::int64_t, std::string>> unboundByCreation_;
    // Relay groups by host allocation id, under the allocations' lock.
    std::unordered_map<std::string, RelayGroup> groups_;
    std::unordered_map<std::string, std::int64_t> vouchedMs_;
    std::set<std::pair<std::int64_t, std::string>> groupsByVouch_;

    struct RelayProcess {
        std::int64_t announcedMs = 0;
        bool draining = false;
    };
    std::mutex relayMutex_;
    std::map<std::string, RelayProcess> relays_;  // by endpoint
};

}  // namespace bg::server
