// The embedded store: everything in this process's memory, one lock per kind of record.
// Each operation holds its lock from check to change, which makes it atomic.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <unordered_map>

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
    StoreResult<bool> MarkBound(const std::string& allocationId) override;
    void ReleaseAllocation(const std::string& allocationId) override;
    std::vector<std::string> ExpireAllocations(std::int64_t createdBeforeMs) override;
    std::int64_t AllocationCount() override;

    void AnnounceRelay(const std::string& endpoint, std::int64_t nowMs) override;
    StoreResult<std::vector<std::string>> LiveRelays(std::int64_t sinceMs) override;

private:
    // Lobbies are kept in creation order (by sequence number) so queries answer oldest first.
    StoreResult<Lobby> JoinLocked(std::uint64_t seq, const std::string& playerId,
                                  std::int64_t nowMs);
    void EraseLobbyLocked(std::uint64_t seq);
    void ReleaseLocked(const std::string& allocationId);

    std::mutex tokenMutex_;
    std::unordered_map<std::string, TokenRecord> tokens_;

    std::mutex lobbyMutex_;
    std::uint64_t nextSeq_ = 0;
    std::map<std::uint64_t, Lobby> lobbies_;
    std::unordered_map<std::string, std::uint64_t> lobbyById_;
    std::unordered_map<std::string, std::uint64_t> lobbyByCode_;

    struct HostState {
        std::string joinCode;
        std::vector<std::string> participants;
    };
    std::mutex allocationMutex_;
    std::unordered_map<std::string, Allocation> allocations_;
    std::unordered_map<std::string, std::string> allocationByBytes_;
    std::unordered_map<std::string, HostState> hosts_;
    std::unordered_map<std::string, std::string> hostByJoinCode_;

    std::mutex relayMutex_;
    std::map<std::string, std::int64_t> relays_;  // endpoint -> last announcement
};

}  // namespace bg::server
