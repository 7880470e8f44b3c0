#include "server/store/RedisStore.h"

#include <algorithm>
#include <regex>
#include <stdexcept>

#include "server/core/Crypto.h"
#include "server/core/Log.h"
#include "server/store/RedisCodec.h"

namespace bg::server {

namespace codec = redis_codec;
using Commands = RedisStore::Commands;

namespace {

constexpr int kMaxAttempts = 16;
constexpr std::size_t kQueryBatch = 100;

std::string TokenKey(const std::string& hexHash) {
    return "bg:token:" + hexHash;
}
std::string LobbyKey(const std::string& id) {
    return "bg:lobby:" + id;
}
std::string CodeKey(const std::string& code) {
    return "bg:code:" + code;
}
std::string AllocationKey(const std::string& id) {
    return "bg:alloc:" + id;
}
std::string BytesKey(const std::string& idBytes) {
    return "bg:allocbytes:" + crypto::Hex(idBytes);
}
std::string JoinCodeKey(const std::string& code) {
    return "bg:joincode:" + code;
}
// Public lobbies by the value of their N1 slot (the app version the game searches by).
std::string PublicByN1Key(const std::string& value) {
    return "bg:public:n1:" + value;
}
std::string N1Of(const Lobby& lobby) {
    const DataEntry* entry = lobby.EntryInSlot("N1");
    return entry != nullptr ? entry->value : std::string();
}
const std::string kRelays = "bg:relays";
const std::string kTokens = "bg:tokens", kLobbies = "bg:lobbies", kPublic = "bg:public",
                  kSeq = "bg:seq", kUnbound = "bg:unbound", kHosts = "bg:hosts";

// Runs `decide` under WATCH of `keys`: it reads what it needs and fills in the writes;
// they are applied in one MULTI/EXEC, and the whole step is retried when a watched key
// changed in between.
template <class T, class Decide>
StoreResult<T> Optimistic(RedisConnection& c, const std::vector<std::string>& keys, Decide decide) {
    for (int attempt = 0; attempt < kMaxAttempts; ++attempt) {
        std::vector<std::string> watch = {"WATCH"};
        watch.insert(watch.end(), keys.begin(), keys.end());
        c.Command(watch);
        Commands writes;
        StoreResult<T> result = decide(writes);
        if (!result.Ok() || writes.empty()) {
            c.Command({"UNWATCH"});
            return result;
        }
        c.Command({"MULTI"});
        for (const auto& write : writes) {
            c.Command(write);
        }
        if (!c.Command({"EXEC"}).IsNil()) {
            return result;
        }
    }
    throw RedisUnavailable("too many conflicting writers");
}

std::optional<Lobby> ReadLobby(RedisConnection& c, const std::string& id) {
    const RedisReply reply = c.Command({"GET", LobbyKey(id)});
    return reply.IsNil() ? std::nullopt : codec::DecodeLobby(reply.Text());
}

std::optional<codec::StoredAllocation> ReadAllocation(RedisConnection& c, const std::string& id) {
    const RedisReply reply = c.Command({"GET", AllocationKey(id)});
    return reply.IsNil() ? std::nullopt : codec::DecodeAllocation(reply.Text());
}

void WriteLobby(Commands& writes, const Lobby& lobby) {
    writes.push_back({"SET", LobbyKey(lobby.id), codec::Encode(lobby)});
}

void DeleteLobbyWrites(Commands& writes, const Lobby& lobby) {
    writes.push_back({"DEL", LobbyKey(lobby.id), CodeKey(lobby.code)});
    writes.push_back({"ZREM", kLobbies, lobby.id});
    writes.push_back({"ZREM", kPublic, lobby.id});
    if (lobby.EntryInSlot("N1") != nullptr) {
        writes.push_back({"ZREM", PublicByN1Key(N1Of(lobby)), lobby.id});
    }
}

}  // namespace

// ---- connections

class RedisStore::Lease {
public:
    Lease(RedisStore& store, std::unique_ptr<RedisConnection> connection)
        : store_(store), connection_(std::move(connection)) {}
    Lease(Lease&&) = default;
    ~Lease() {
        if (connection_) {
            store_.Give(std::move(connection_));
        }
    }
    RedisConnection& operator*() { return *connection_; }

private:
    RedisStore& store_;
    std::unique_ptr<RedisConnection> connection_;
};

RedisStore::RedisStore(const std::string& url) {
    static const std::regex pattern(R"(redis://([A-Za-z0-9.\-]+)(:([0-9]+))?(/([0-9]+))?/?)");
    std::smatch match;
    if (!std::regex_match(url, match, pattern)) {
        throw std::invalid_argument("store must be redis://host:port/db");
    }
    host_ = match[1];
    port_ = match[3].matched ? std::stoi(match[3]) : 6379;
    db_ = match[5].matched ? std::stoi(match[5]) : 0;
}

RedisStore::Lease RedisStore::Acquire() {
    std::lock_guard lock(mutex_);
    if (idle_.empty()) {
        return Lease(*this, std::make_unique<RedisConnection>(host_, port_, db_));
    }
    auto connection = std::move(idle_.back());
    idle_.pop_back();
    return Lease(*this, std::move(connection));
}

void RedisStore::Give(std::unique_ptr<RedisConnection> connection) {
    std::lock_guard lock(mutex_);
    idle_.push_back(std::move(connection));
}

// Closes the try block of every operation below: Redis out of reach answers `fallback`.
#define BG_REDIS_GUARD(fallback)      \
    catch (const RedisUnavailable&) { \
        return fallback;              \
    }

// ---- sign-in tokens

StoreResult<bool> RedisStore::PutToken(const TokenRecord& record) {
    try {
        auto lease = Acquire();
        const std::string hex = crypto::Hex(record.tokenHash);
        (*lease).Command({"SET", TokenKey(hex), codec::Encode(record)});
        (*lease).Command({"ZADD", kTokens, std::to_string(record.lastUsedMs), hex});
        return true;
    }
    BG_REDIS_GUARD(StoreError::Unavailable)
}

StoreResult<std::string> RedisStore::UseToken(const std::string& tokenHash, std::int64_t nowMs,
                                              std::int64_t idleMs) {
    try {
        auto lease = Acquire();
        RedisConnection& c = *lease;
        const std::string hex = crypto::Hex(tokenHash);
        const RedisReply reply = c.Command({"GET", TokenKey(hex)});
        auto token = reply.IsNil() ? std::nullopt : codec::DecodeToken(reply.Text());
        if (!token) {
            return StoreError::NotFound;
        }
        if (nowMs - token->lastUsedMs >= idleMs) {
            c.Command({"DEL", TokenKey(hex)});
            c.Command({"ZREM", kTokens, hex});
            return StoreError::NotFound;
        }
        token->lastUsedMs = nowMs;
        c.Command({"SET", TokenKey(hex), codec::Encode(*token)});
        c.Command({"ZADD", kTokens, std::to_string(nowMs), hex});
        return token->playerId;
    }
    BG_REDIS_GUARD(StoreError::Unavailable)
}

void RedisStore::ExpireTokens(std::int64_t unusedSinceMs) {
    try {
        auto lease = Acquire();
        RedisConnection& c = *lease;
        for (const std::string& hex :
             c.Command({"ZRANGEBYSCORE", kTokens, "-inf", std::to_string(unusedSinceMs)}).Texts()) {
            c.Command({"DEL", TokenKey(hex)});
            c.Command({"ZREM", kTokens, hex});
        }
    } catch (const RedisUnavailable&) {
    }
}

// ---- lobbies

StoreResult<Lobby> RedisStore::CreateLobby(Lobby draft, const CodeGenerator& newCode,
                                           std::size_t maxLobbies) {
    try {
        auto lease = Acquire();
        RedisConnection& c = *lease;
        if (static_cast<std::size_t>(c.Command({"ZCARD", kLobbies}).Integer()) >= maxLobbies) {
            return StoreError::Capacity;
        }
        // SET NX reserves a code no live lobby holds.
        do {
            draft.code = newCode();
        } while (c.Command({"SET", CodeKey(draft.code), draft.id, "NX"}).IsNil());
        const long long seq = c.Command({"INCR", kSeq}).Integer();
        c.Command({"MULTI"});
        c.Command({"SET", LobbyKey(draft.id), codec::Encode(draft)});
        c.Command({"ZADD", kLobbies, std::to_string(draft.heartbeatMs), draft.id});
        if (!draft.isPrivate) {
            c.Command({"ZADD", kPublic, std::to_string(seq), draft.id});
            if (draft.EntryInSlot("N1") != nullptr) {
                c.Command({"ZADD", PublicByN1Key(N1Of(draft)), std::to_string(seq), draft.id});
            }
        }
        c.Command({"EXEC"});
        return draft;
    }
    BG_REDIS_GUARD(StoreError::Unavailable)
}

StoreResult<Lobby> RedisStore::GetLobby(const std::string& id) {
    try {
        auto lease = Acquire();
        auto lobby = ReadLobby(*lease, id);
        if (!lobby) {
            return StoreError::NotFound;
        }
        return *lobby;
    }
    BG_REDIS_GUARD(StoreError::Unavailable)
}

namespace {

StoreResult<Lobby> Join(RedisConnection& c, const std::string& id, const std::string& playerId,
                        std::int64_t nowMs, bool publicOnly) {
    return Optimistic<Lobby>(c, {LobbyKey(id)}, [&](Commands& writes) -> StoreResult<Lobby> {
        auto lobby = ReadLobby(c, id);
        if (!lobby || (publicOnly && lobby->isPrivate)) {
            return StoreError::NotFound;
        }
        if (lobby->HasMember(playerId)) {
            return *lobby;
        }
        if (lobby->isLocked) {
            return StoreError::Locked;
        }
        if (lobby->AvailableSlots() <= 0) {
            return StoreError::Full;
        }
        lobby->players.push_back({playerId, nowMs});
        lobby->updatedMs = nowMs;
        WriteLobby(writes, *lobby);
        return *lobby;
    });
}

}  // namespace

StoreResult<Lobby> RedisStore::JoinLobbyById(const std::string& id, const std::string& playerId,
                                             std::int64_t nowMs) {
    try {
        auto lease = Acquire();
        return Join(*lease, id, playerId, nowMs, true);
    }
    BG_REDIS_GUARD(StoreError::Unavailable)
}

StoreResult<Lobby> RedisStore::JoinLobbyByCode(const std::string& code, const std::string& playerId,
                                               std::int64_t nowMs) {
    try {
        auto lease = Acquire();
        const RedisReply id = (*lease).Command({"GET", CodeKey(code)});
        if (id.IsNil()) {
            return StoreError::NotFound;
        }
        return Join(*lease, id.Text(), playerId, nowMs, false);
    }
    BG_REDIS_GUARD(StoreError::Unavailable)
}

namespace {

// A change only the host may make: `change` edits the lobby (or asks for deletion).
template <class T, class Change>
StoreResult<T> HostChange(RedisConnection& c, const std::string& id, const std::string& hostId,
                          Change change) {
    return Optimistic<T>(c, {LobbyKey(id)}, [&](Commands& writes) -> StoreResult<T> {
        auto lobby = ReadLobby(c, id);
        if (!lobby) {
            return StoreError::NotFound;
        }
        if (lobby->hostId != hostId) {
            return StoreError::Forbidden;
        }
        return change(*lobby, writes);
    });
}

}  // namespace

StoreResult<bool> RedisStore::Heartbeat(const std::string& id, const std::string& hostId,
                                        std::int64_t nowMs) {
    try {
        auto lease = Acquire();
        return HostChange<bool>(*lease, id, hostId, [&](Lobby& lobby, Commands& writes) {
            lobby.heartbeatMs = nowMs;
            WriteLobby(writes, lobby);
            writes.push_back({"ZADD", kLobbies, std::to_string(nowMs), id});
            return StoreResult<bool>(true);
        });
    }
    BG_REDIS_GUARD(StoreError::Unavailable)
}

StoreResult<Lobby> RedisStore::SetLocked(const std::string& id, const std::string& hostId,
                                         bool locked, std::int64_t nowMs) {
    try {
        auto lease = Acquire();
        return HostChange<Lobby>(*lease, id, hostId, [&](Lobby& lobby, Commands& writes) {
            lobby.isLocked = locked;
            lobby.updatedMs = nowMs;
            WriteLobby(writes, lobby);
            return StoreResult<Lobby>(lobby);
        });
    }
    BG_REDIS_GUARD(StoreError::Unavailable)
}

StoreResult<bool> RedisStore::DeleteLobby(const std::string& id, const std::string& hostId) {
    try {
        auto lease = Acquire();
        return HostChange<bool>(*lease, id, hostId, [&](Lobby& lobby, Commands& writes) {
            DeleteLobbyWrites(writes, lobby);
            return StoreResult<bool>(true);
        });
    }
    BG_REDIS_GUARD(StoreError::Unavailable)
}

StoreResult<bool> RedisStore::RemovePlayer(const std::string& id, const std::string& actorId,
                                           const std::string& playerId, std::int64_t nowMs) {
    try {
        auto lease = Acquire();
        RedisConnection& c = *lease;
        return Optimistic<bool>(c, {LobbyKey(id)}, [&](Commands& writes) -> StoreResult<bool> {
            auto lobby = ReadLobby(c, id);
            if (!lobby) {
                return StoreError::NotFound;
            }
            if (actorId != playerId && actorId != lobby->hostId) {
                return StoreError::Forbidden;
            }
            auto player = std::find_if(lobby->players.begin(), lobby->players.end(),
                                       [&](const LobbyPlayer& p) { return p.id == playerId; });
            if (player == lobby->players.end()) {
                return StoreError::NotFound;
            }
            lobby->players.erase(player);
            if (lobby->players.empty()) {
                DeleteLobbyWrites(writes, *lobby);
                return true;
            }
            if (lobby->hostId == playerId) {
                lobby->hostId = lobby->players.front().id;
                lobby->heartbeatMs = nowMs;
                writes.push_back({"ZADD", kLobbies, std::to_string(nowMs), id});
            }
            lobby->updatedMs = nowMs;
            WriteLobby(writes, *lobby);
            return true;
        });
    }
    BG_REDIS_GUARD(StoreError::Unavailable)
}

StoreResult<std::vector<Lobby>> RedisStore::QueryLobbies(const std::vector<LobbyFilter>& filters,
                                                         std::size_t count) {
    try {
        auto lease = Acquire();
        RedisConnection& c = *lease;
        // An equality on N1 (the game's version filter) narrows the scan to that value's set.
        std::string candidates = kPublic;
        for (const LobbyFilter& f : filters) {
            if (f.field == "N1" && f.op == LobbyFilter::Op::Eq) {
                candidates = PublicByN1Key(f.value);
            }
        }
        std::vector<Lobby> found;
        for (long long start = 0; found.size() < count; start += kQueryBatch) {
            const auto ids = c.Command({"ZRANGE", candidates, std::to_string(start),
                                        std::to_string(start + kQueryBatch - 1)})
                                 .Texts();
            if (ids.empty()) {
                break;
            }
            std::vector<std::string> get = {"MGET"};
            for (const auto& id : ids) {
                get.push_back(LobbyKey(id));
            }
            for (const std::string& text : c.Command(get).Texts()) {
                auto lobby = text.empty() ? std::nullopt : codec::DecodeLobby(text);
                if (lobby && found.size() < count &&
                    std::all_of(filters.begin(), filters.end(),
                                [&](const LobbyFilter& f) { return f.Matches(*lobby); })) {
                    found.push_back(std::move(*lobby));
                }
            }
        }
        return found;
    }
    BG_REDIS_GUARD(StoreError::Unavailable)
}

void RedisStore::ExpireLobbies(std::int64_t heartbeatBeforeMs) {
    try {
        auto lease = Acquire();
        RedisConnection& c = *lease;
        const auto ids =
            c.Command({"ZRANGEBYSCORE", kLobbies, "-inf", "(" + std::to_string(heartbeatBeforeMs)})
                .Texts();
        for (const std::string& id : ids) {
            Optimistic<bool>(c, {LobbyKey(id)}, [&](Commands& writes) -> StoreResult<bool> {
                auto lobby = ReadLobby(c, id);
                if (!lobby) {
                    writes.push_back({"ZREM", kLobbies, id});
                    writes.push_back({"ZREM", kPublic, id});
                } else if (lobby->heartbeatMs < heartbeatBeforeMs) {
                    DeleteLobbyWrites(writes, *lobby);
                }
                return true;
            });
        }
    } catch (const RedisUnavailable&) {
    }
}

std::int64_t RedisStore::LobbyCount() {
    try {
        auto lease = Acquire();
        return (*lease).Command({"ZCARD", kLobbies}).Integer();
    }
    BG_REDIS_GUARD(-1)
}

// ---- relay allocations

StoreResult<Allocation> RedisStore::CreateAllocation(const Allocation& allocation,
                                                     std::size_t maxAllocations) {
    try {
        auto lease = Acquire();
        RedisConnection& c = *lease;
        if (static_cast<std::size_t>(c.Command({"SCARD", kHosts}).Integer()) >= maxAllocations) {
            return StoreError::Capacity;
        }
        c.Command({"MULTI"});
        c.Command({"SET", AllocationKey(allocation.id), codec::Encode({allocation, "", {}})});
        c.Command({"SET", BytesKey(allocation.idBytes), allocation.id});
        c.Command({"ZADD", kUnbound, std::to_string(allocation.createdMs), allocation.id});
        c.Command({"SADD", kHosts, allocation.id});
        c.Command({"EXEC"});
        return allocation;
    }
    BG_REDIS_GUARD(StoreError::Unavailable)
}

StoreResult<std::string> RedisStore::JoinCode(const std::string& allocationId,
                                              const std::string& playerId,
                                              const CodeGenerator& newCode) {
    try {
        auto lease = Acquire();
        RedisConnection& c = *lease;
        return Optimistic<std::string>(
            c, {AllocationKey(allocationId)}, [&](Commands& writes) -> StoreResult<std::string> {
                auto stored = ReadAllocation(c, allocationId);
                if (!stored || !stored->allocation.IsHost()) {
                    return StoreError::NotFound;
                }
                if (stored->allocation.creatorId != playerId) {
                    return StoreError::Forbidden;
                }
                if (!stored->joinCode.empty()) {
                    return stored->joinCode;
                }
                std::string code;
                do {
                    code = newCode();
                } while (c.Command({"EXISTS", JoinCodeKey(code)}).Integer() != 0);
                stored->joinCode = code;
                writes.push_back({"SET", JoinCodeKey(code), allocationId});
                writes.push_back({"SET", AllocationKey(allocationId), codec::Encode(*stored)});
                return code;
            });
    }
    BG_REDIS_GUARD(StoreError::Unavailable)
}

StoreResult<Allocation> RedisStore::JoinAllocation(const std::string& joinCode,
                                                   Allocation participant) {
    try {
        auto lease = Acquire();
        RedisConnection& c = *lease;
        const RedisReply hostId = c.Command({"GET", JoinCodeKey(joinCode)});
        if (hostId.IsNil()) {
            return StoreError::NotFound;
        }
        const std::string id = hostId.Text();
        return Optimistic<
            Allocation>(c, {AllocationKey(id)}, [&](Commands& writes) -> StoreResult<Allocation> {
            auto host = ReadAllocation(c, id);
            if (!host) {
                return StoreError::NotFound;
            }
            if (static_cast<int>(host->participants.size()) >= host->allocation.maxConnections) {
                return StoreError::Full;
            }
            Allocation joined = participant;
            joined.hostAllocationId = id;
            joined.hostConnectionData = host->allocation.connectionData;
            joined.maxConnections = host->allocation.maxConnections;
            joined.relayIpv4 = host->allocation.relayIpv4;
            joined.relayPort = host->allocation.relayPort;
            host->participants.push_back(joined.id);
            writes.push_back({"SET", AllocationKey(id), codec::Encode(*host)});
            writes.push_back({"SET", AllocationKey(joined.id), codec::Encode({joined, "", {}})});
            writes.push_back({"SET", BytesKey(joined.idBytes), joined.id});
            writes.push_back({"ZADD", kUnbound, std::to_string(joined.createdMs), joined.id});
            return joined;
        });
    }
    BG_REDIS_GUARD(StoreError::Unavailable)
}

StoreResult<Allocation> RedisStore::FindAllocation(const std::string& idBytes) {
    try {
        auto lease = Acquire();
        RedisConnection& c = *lease;
        const RedisReply id = c.Command({"GET", BytesKey(idBytes)});
        auto stored = id.IsNil() ? std::nullopt : ReadAllocation(c, id.Text());
        if (!stored) {
            return StoreError::NotFound;
        }
        return stored->allocation;
    }
    BG_REDIS_GUARD(StoreError::Unavailable)
}

StoreResult<bool> RedisStore::MarkBound(const std::string& allocationId) {
    try {
        auto lease = Acquire();
        RedisConnection& c = *lease;
        return Optimistic<bool>(
            c, {AllocationKey(allocationId)}, [&](Commands& writes) -> StoreResult<bool> {
                auto stored = ReadAllocation(c, allocationId);
                if (!stored) {
                    return StoreError::NotFound;
                }
                if (stored->allocation.bound) {
                    return StoreError::AlreadyBound;
                }
                stored->allocation.bound = true;
                writes.push_back({"SET", AllocationKey(allocationId), codec::Encode(*stored)});
                writes.push_back({"ZREM", kUnbound, allocationId});
                return true;
            });
    }
    BG_REDIS_GUARD(StoreError::Unavailable)
}

namespace {

void ReleaseWrites(Commands& writes, const Allocation& allocation) {
    writes.push_back({"DEL", AllocationKey(allocation.id), BytesKey(allocation.idBytes)});
    writes.push_back({"ZREM", kUnbound, allocation.id});
}

// Releases one allocation; answers whether it was a host allocation.
bool Release(RedisConnection& c, const std::string& allocationId) {
    bool wasHost = false;
    auto stored = ReadAllocation(c, allocationId);
    if (!stored) {
        return false;
    }
    if (stored->allocation.IsHost()) {
        wasHost = true;
        Commands writes;
        ReleaseWrites(writes, stored->allocation);
        writes.push_back({"SREM", kHosts, allocationId});
        if (!stored->joinCode.empty()) {
            writes.push_back({"DEL", JoinCodeKey(stored->joinCode)});
        }
        for (const std::string& participant : stored->participants) {
            if (auto p = ReadAllocation(c, participant)) {
                ReleaseWrites(writes, p->allocation);
            }
        }
        c.Command({"MULTI"});
        for (const auto& w : writes) {
            c.Command(w);
        }
        c.Command({"EXEC"});
        return wasHost;
    }
    const std::string hostId = stored->allocation.hostAllocationId;
    Optimistic<bool>(c, {AllocationKey(hostId)}, [&](Commands& writes) -> StoreResult<bool> {
        if (auto host = ReadAllocation(c, hostId)) {
            std::erase(host->participants, allocationId);
            writes.push_back({"SET", AllocationKey(hostId), codec::Encode(*host)});
        }
        ReleaseWrites(writes, stored->allocation);
        return true;
    });
    return wasHost;
}

}  // namespace

void RedisStore::ReleaseAllocation(const std::string& allocationId) {
    try {
        auto lease = Acquire();
        Release(*lease, allocationId);
    } catch (const RedisUnavailable&) {
    }
}

std::vector<std::string> RedisStore::ExpireAllocations(std::int64_t createdBeforeMs) {
    std::vector<std::string> hosts;
    try {
        auto lease = Acquire();
        RedisConnection& c = *lease;
        const auto ids =
            c.Command({"ZRANGEBYSCORE", kUnbound, "-inf", "(" + std::to_string(createdBeforeMs)})
                .Texts();
        for (const std::string& id : ids) {
            auto stored = ReadAllocation(c, id);
            if (!stored) {
                c.Command({"ZREM", kUnbound, id});
            } else if (!stored->allocation.bound && Release(c, id)) {
                hosts.push_back(id);
            }
        }
    } catch (const RedisUnavailable&) {
    }
    return hosts;
}

std::int64_t RedisStore::AllocationCount() {
    try {
        auto lease = Acquire();
        return (*lease).Command({"SCARD", kHosts}).Integer();
    }
    BG_REDIS_GUARD(-1)
}

// ---- relay processes

void RedisStore::AnnounceRelay(const std::string& endpoint, std::int64_t nowMs) {
    try {
        auto lease = Acquire();
        (*lease).Command({"ZADD", kRelays, std::to_string(nowMs), endpoint});
    } catch (const RedisUnavailable&) {
    }
}

StoreResult<std::vector<std::string>> RedisStore::LiveRelays(std::int64_t sinceMs) {
    try {
        auto lease = Acquire();
        return (*lease)
            .Command({"ZRANGEBYSCORE", kRelays, std::to_string(sinceMs), "+inf"})
            .Texts();
    }
    BG_REDIS_GUARD(StoreError::Unavailable)
}

}  // namespace bg::server
