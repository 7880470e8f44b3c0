/*
 * Keeps the store's records in Redis so that several processes can share them. Each operation
 * leases a connection for its whole length, because WATCH and MULTI belong to one connection. A
 * change that depends on what is stored runs through Optimistic, which reads under WATCH, collects
 * the writes and applies them in one transaction, or starts again if a watched key changed. Sorted
 * sets beside the records, scored by time or creation order, serve expiry and queries, so a record
 * and its index entries have to be changed together. Redis failures become a StoreFailure, or are
 * swallowed by sweeps and announcements.
 */
#include "server/store/RedisStore.h"

#include <algorithm>
#include <cctype>
#include <regex>
#include <stdexcept>

#include "server/core/Crypto.h"
#include "server/core/Log.h"
#include "server/store/LobbyIndex.h"
#include "server/store/RedisCodec.h"

namespace bg::server {

namespace codec = redis_codec;
using Commands = RedisStore::Commands;

namespace {

// The number of times Optimistic tries a step before it gives up and reports Redis as unavailable.
constexpr int kMaxAttempts = 16;
constexpr long long kQueryBatch = 100;

// Takes the hash already in hex, since the same hex text is also the token's member in kTokens.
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
// The raw id is turned into hex here, so callers pass the 16 bytes as they are.
std::string BytesKey(const std::string& idBytes) {
    return "bg:allocbytes:" + crypto::Hex(idBytes);
}
std::string JoinCodeKey(const std::string& code) {
    return "bg:joincode:" + code;
}
std::string GroupKey(const std::string& hostAllocationId) {
    return "bg:group:" + hostAllocationId;
}
// The relays' endpoints are scored by their last announcement and the groups' host allocation ids
// by their last vouch. The draining relays are a plain set, without times.
const std::string kRelays = "bg:relays", kDraining = "bg:relays:draining", kGroups = "bg:groups";
// The next deal of a group (KEYS[1]) asked for by ARGV[1] (4 bytes): -1 when the group is
// gone, 0 once its seed is revealed, else the deal's number.
const std::string kNextDealScript = R"(
if redis.call('EXISTS', KEYS[1]) == 0 then return -1 end
if redis.call('HGET', KEYS[1], 'revealed') == '1' then return 0 end
local askers = (redis.call('HGET', KEYS[1], 'askers') or '') .. ARGV[1]
redis.call('HSET', KEYS[1], 'askers', askers)
return string.len(askers) / 4
)";
// Without the EXISTS test, HSET would create a new hash for a group that is gone, holding nothing
// but the revealed field.
const std::string kRevealScript = R"(
if redis.call('EXISTS', KEYS[1]) == 0 then return 0 end
redis.call('HSET', KEYS[1], 'revealed', '1')
return 1
)";
// Vouches go out in commands of at most this many groups.
constexpr std::size_t kVouchBatch = 500;
// Scores differ by set: tokens by last use, lobbies by last heartbeat, unbound allocations by
// creation time, and the public and open lobbies by sequence number. The seq key is a plain
// counter and hosts is a plain set of host allocation ids.
const std::string kTokens = "bg:tokens", kLobbies = "bg:lobbies", kPublic = "bg:public",
                  kOpen = "bg:open", kSeq = "bg:seq", kUnbound = "bg:unbound", kHosts = "bg:hosts";
// A lobby query index: a sorted set of lobby ids scored by creation order. Slot indexes
// are "bg:public:<slot in lower case>:<value>" (e.g. bg:public:n1:0.1.0).
std::string IndexKey(const LobbyIndex& index) {
    switch (index.kind) {
        case LobbyIndex::Kind::Public:
            return kPublic;
        case LobbyIndex::Kind::Open:
            return kOpen;
        case LobbyIndex::Kind::Slot:
            break;
    }
    // A slot index is reached by leaving the switch. The cast to unsigned char matters because
    // tolower is undefined for negative values.
    std::string slot = index.slot;
    std::transform(slot.begin(), slot.end(), slot.begin(),
                   [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
    return "bg:public:" + slot + ":" + index.value;
}
// Expiry sweeps take at most this many due records each time, so one sweep's work stays
// small however much is due; the rest goes in the next sweeps.
const std::string kSweepBatch = "1000";

// Runs `decide` under WATCH of `keys`: it reads what it needs and fills in the writes;
// they are applied in one MULTI/EXEC, and the whole step is retried when a watched key
// changed in between.
template <class T, class Decide>
StoreResult<T> Optimistic(RedisConnection& c, const std::vector<std::string>& keys, Decide decide) {
    // The callback may run up to 16 times, so it has to read everything afresh and must not rely
    // on what an earlier attempt left in captured variables. Its writes start empty on each
    // attempt. Reads have to go through the same connection, after the WATCH, or a change between
    // read and write would go unnoticed.
    for (int attempt = 0; attempt < kMaxAttempts; ++attempt) {
        std::vector<std::string> watch = {"WATCH"};
        watch.insert(watch.end(), keys.begin(), keys.end());
        c.Command(watch);
        Commands writes;
        StoreResult<T> result = decide(writes);
        // With a failure or nothing to write there is no transaction to end the WATCH, so it is
        // lifted here; otherwise it would stay on the connection and could upset the next user's
        // EXEC. Writes collected before a failure are dropped.
        if (!result.Ok() || writes.empty()) {
            c.Command({"UNWATCH"});
            return result;
        }
        c.Command({"MULTI"});
        for (const auto& write : writes) {
            c.Command(write);
        }
        // EXEC answers nil when a watched key changed since the WATCH; then none of the queued
        // writes was applied and the next attempt reads again.
        if (!c.Command({"EXEC"}).IsNil()) {
            return result;
        }
    }
    throw RedisUnavailable("too many conflicting writers");
}

// A text that does not decode gives the same answer as a missing key, so callers handle one case.
std::optional<Lobby> ReadLobby(RedisConnection& c, const std::string& id) {
    const RedisReply reply = c.Command({"GET", LobbyKey(id)});
    return reply.IsNil() ? std::nullopt : codec::DecodeLobby(reply.Text());
}

std::optional<codec::StoredAllocation> ReadAllocation(RedisConnection& c, const std::string& id) {
    const RedisReply reply = c.Command({"GET", AllocationKey(id)});
    return reply.IsNil() ? std::nullopt : codec::DecodeAllocation(reply.Text());
}

std::optional<RelayGroup> ReadGroup(RedisConnection& c, const std::string& hostAllocationId) {
    return codec::DecodeGroup(hostAllocationId,
                              c.Command({"HGETALL", GroupKey(hostAllocationId)}).Texts());
}

void WriteLobby(Commands& writes, const Lobby& lobby) {
    writes.push_back({"SET", LobbyKey(lobby.id), codec::Encode(lobby)});
}

// Moves a lobby between query indexes as a change of it (null: created or deleted) asks.
void IndexWrites(Commands& writes, const Lobby* before, const Lobby* after) {
    // Compares the index lists before and after and writes just the difference, so a change that
    // moves the lobby in no index costs no command. A null side gives an empty list, which is also
    // what keeps the loops from following a null pointer.
    const auto was = before != nullptr ? IndexesOf(*before) : std::vector<LobbyIndex>{};
    const auto is = after != nullptr ? IndexesOf(*after) : std::vector<LobbyIndex>{};
    for (const LobbyIndex& index : was) {
        if (std::find(is.begin(), is.end(), index) == is.end()) {
            writes.push_back({"ZREM", IndexKey(index), before->id});
        }
    }
    for (const LobbyIndex& index : is) {
        if (std::find(was.begin(), was.end(), index) == was.end()) {
            writes.push_back({"ZADD", IndexKey(index), std::to_string(after->seq), after->id});
        }
    }
}

// Expects the lobby as it is stored, not as edited: the index entries to remove are worked out
// from its contents, and an edited copy could name other indexes and leave old entries behind.
void DeleteLobbyWrites(Commands& writes, const Lobby& lobby) {
    writes.push_back({"DEL", LobbyKey(lobby.id), CodeKey(lobby.code)});
    writes.push_back({"ZREM", kLobbies, lobby.id});
    IndexWrites(writes, &lobby, nullptr);
}

// Applies `writes` as one transaction.
void Transaction(RedisConnection& c, const Commands& writes) {
    // Nothing is watched here, so EXEC has no conflict to report and its answer needs no nil test.
    // An error inside the answer is thrown by Command.
    c.Command({"MULTI"});
    for (const auto& write : writes) {
        c.Command(write);
    }
    c.Command({"EXEC"});
}

}  // namespace

// ---- connections

class RedisStore::Lease {
public:
    // Owns a connection for the length of an operation. Moving a lease empties the old one, so the
    // connection goes back to the pool once, also when the operation ends by an exception. The
    // store has to outlive its leases.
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

// Takes the connection returned last, or makes a new one when none is idle. Callers never wait for
// each other's connections, and the pool grows to the largest number of leases held at once.
RedisStore::Lease RedisStore::Acquire() {
    std::lock_guard lock(mutex_);
    if (idle_.empty()) {
        return Lease(*this, std::make_unique<RedisConnection>(host_, port_, db_));
    }
    auto connection = std::move(idle_.back());
    idle_.pop_back();
    return Lease(*this, std::move(connection));
}

// A connection that has just failed is put back as well, since RedisConnection reconnects on its
// next command.
void RedisStore::Give(std::unique_ptr<RedisConnection> connection) {
    std::lock_guard lock(mutex_);
    idle_.push_back(std::move(connection));
}

namespace {

// RedisRefused derives from RedisUnavailable and arrives here through the base type, so the cast
// tells an error answer from a Redis that could not be reached.
StoreFailure FailureOf(const RedisUnavailable& error) {
    const bool refused = dynamic_cast<const RedisRefused*>(&error) != nullptr;
    return {refused ? StoreError::Refused : StoreError::Unavailable, error.what()};
}

}  // namespace

// Closes the try block of every operation below: Redis out of reach, too slow or refusing
// answers why; nothing is reported as done that Redis did not confirm.
#define BG_REDIS_GUARD                      \
    catch (const RedisUnavailable& error) { \
        return FailureOf(error);            \
    }

// ---- sign-in tokens

StoreResult<bool> RedisStore::PutToken(const TokenRecord& record) {
    try {
        auto lease = Acquire();
        // The record's key and the index member share this hex text, which is how ExpireTokens
        // gets from a due entry to the key it must delete.
        const std::string hex = crypto::Hex(record.tokenHash);
        (*lease).Command({"SET", TokenKey(hex), codec::Encode(record)});
        (*lease).Command({"ZADD", kTokens, std::to_string(record.lastUsedMs), hex});
        return true;
    }
    BG_REDIS_GUARD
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
        // The idle time is checked at use, so an overdue token is refused even before a sweep
        // reaches it. With idleMs 6000 and a last use at 4000, a use at 9999 passes and one at
        // 10000 does not.
        if (nowMs - token->lastUsedMs >= idleMs) {
            c.Command({"DEL", TokenKey(hex)});
            c.Command({"ZREM", kTokens, hex});
            return StoreError::NotFound;
        }
        // Each accepted use restarts the idle time, in the record that is tested here and in the
        // score that the sweep reads.
        token->lastUsedMs = nowMs;
        c.Command({"SET", TokenKey(hex), codec::Encode(*token)});
        c.Command({"ZADD", kTokens, std::to_string(nowMs), hex});
        return token->playerId;
    }
    BG_REDIS_GUARD
}

void RedisStore::ExpireTokens(std::int64_t unusedSinceMs) {
    // A failure ends the sweep without a report; the entries not yet removed are still due and are
    // found again by a later sweep.
    try {
        auto lease = Acquire();
        RedisConnection& c = *lease;
        // The upper bound is inclusive, unlike in the other sweeps: a token last used exactly at
        // the limit goes too, matching the >= in UseToken.
        for (const std::string& hex :
             c.Command({"ZRANGEBYSCORE", kTokens, "-inf", std::to_string(unusedSinceMs), "LIMIT",
                        "0", kSweepBatch})
                 .Texts()) {
            // The index entry goes last. If the sweep stops between the two commands, the entry is
            // still there to bring a later sweep back to this token.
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
        // The heartbeat index has an entry for each stored lobby, so its size serves as the lobby
        // count without a scan.
        if (static_cast<std::size_t>(c.Command({"ZCARD", kLobbies}).Integer()) >= maxLobbies) {
            return StoreError::Capacity;
        }
        // SET NX reserves a code no live lobby holds.
        do {
            // SET with NX answers nil when the code is taken, and the loop draws another. The
            // value stored under the code is the lobby's id, which JoinLobbyByCode follows.
            draft.code = newCode();
        } while (c.Command({"SET", CodeKey(draft.code), draft.id, "NX"}).IsNil());
        try {
            // The sequence number has to be set before the lobby is encoded and indexed, since
            // both store it. INCR is atomic, so no two lobbies share a number; a failed creation
            // just leaves a gap.
            draft.seq = c.Command({"INCR", kSeq}).Integer();
            Commands writes = {{"SET", LobbyKey(draft.id), codec::Encode(draft)},
                               {"ZADD", kLobbies, std::to_string(draft.heartbeatMs), draft.id}};
            IndexWrites(writes, nullptr, &draft);
            Transaction(c, writes);
        } catch (const RedisUnavailable&) {
            // Nothing of the lobby was stored: give the code back if Redis still listens.
            try {
                c.Command({"DEL", CodeKey(draft.code)});
            } catch (const RedisUnavailable&) {
            }
            // Passes the first failure on to the guard; an error from giving the code back is not
            // the one reported.
            throw;
        }
        return draft;
    }
    BG_REDIS_GUARD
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
    BG_REDIS_GUARD
}

namespace {

StoreResult<Lobby> Join(RedisConnection& c, const std::string& id, const std::string& playerId,
                        std::int64_t nowMs, bool publicOnly) {
    // Shared by both ways of joining. Two players racing for the last place both watch the lobby's
    // key: one EXEC succeeds, the other answers nil, and the retry then sees the lobby full.
    return Optimistic<Lobby>(c, {LobbyKey(id)}, [&](Commands& writes) -> StoreResult<Lobby> {
        auto lobby = ReadLobby(c, id);
        // A private lobby answers as if it did not exist, so a caller who merely has its id learns
        // nothing about it.
        if (!lobby || (publicOnly && lobby->isPrivate)) {
            return StoreError::NotFound;
        }
        // Comes before the lock and space tests, so a member who joins again gets the lobby back
        // even when it is locked or full. Nothing is written then.
        if (lobby->HasMember(playerId)) {
            return *lobby;
        }
        if (lobby->isLocked) {
            return StoreError::Locked;
        }
        if (lobby->AvailableSlots() <= 0) {
            return StoreError::Full;
        }
        // The unedited copy is what IndexWrites compares with, because taking a place may change
        // the indexes the lobby belongs in.
        const Lobby before = *lobby;
        lobby->players.push_back({playerId, nowMs});
        lobby->updatedMs = nowMs;
        WriteLobby(writes, *lobby);
        IndexWrites(writes, &before, &*lobby);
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
    BG_REDIS_GUARD
}

StoreResult<Lobby> RedisStore::JoinLobbyByCode(const std::string& code, const std::string& playerId,
                                               std::int64_t nowMs) {
    try {
        auto lease = Acquire();
        const RedisReply id = (*lease).Command({"GET", CodeKey(code)});
        if (id.IsNil()) {
            return StoreError::NotFound;
        }
        // Knowing the code is enough for a private lobby, hence publicOnly is false. If the lobby
        // goes between the two lookups, Join finds no record and answers NotFound.
        return Join(*lease, id.Text(), playerId, nowMs, false);
    }
    BG_REDIS_GUARD
}

namespace {

// A change only the host may make: `change` edits the lobby (or asks for deletion).
template <class T, class Change>
StoreResult<T> HostChange(RedisConnection& c, const std::string& id, const std::string& hostId,
                          Change change) {
    // The host test and the edit happen under the same WATCH. If RemovePlayer hands the lobby to
    // someone else in between, EXEC fails and the retry tests against the new host. The callback
    // must put its writes into the list; editing the lobby alone stores nothing.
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
            // The time is kept twice: the score lets ExpireLobbies find the lobby, and the value
            // in the record is what it tests before deleting. Both have to move together.
            lobby.heartbeatMs = nowMs;
            WriteLobby(writes, lobby);
            writes.push_back({"ZADD", kLobbies, std::to_string(nowMs), id});
            return StoreResult<bool>(true);
        });
    }
    BG_REDIS_GUARD
}

StoreResult<Lobby> RedisStore::SetLocked(const std::string& id, const std::string& hostId,
                                         bool locked, std::int64_t nowMs) {
    try {
        auto lease = Acquire();
        return HostChange<Lobby>(*lease, id, hostId, [&](Lobby& lobby, Commands& writes) {
            // Copied before the edit so that IndexWrites can tell which indexes the lock takes the
            // lobby out of or puts it back into.
            const Lobby before = lobby;
            lobby.isLocked = locked;
            lobby.updatedMs = nowMs;
            WriteLobby(writes, lobby);
            IndexWrites(writes, &before, &lobby);
            return StoreResult<Lobby>(lobby);
        });
    }
    BG_REDIS_GUARD
}

StoreResult<bool> RedisStore::DeleteLobby(const std::string& id, const std::string& hostId) {
    try {
        auto lease = Acquire();
        return HostChange<bool>(*lease, id, hostId, [&](Lobby& lobby, Commands& writes) {
            // Needs no edited record: the list removes the lobby, its code, its heartbeat entry
            // and its index entries in one transaction.
            DeleteLobbyWrites(writes, lobby);
            return StoreResult<bool>(true);
        });
    }
    BG_REDIS_GUARD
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
            // Players may remove themselves; removing someone else takes the host.
            if (actorId != playerId && actorId != lobby->hostId) {
                return StoreError::Forbidden;
            }
            auto player = std::find_if(lobby->players.begin(), lobby->players.end(),
                                       [&](const LobbyPlayer& p) { return p.id == playerId; });
            if (player == lobby->players.end()) {
                return StoreError::NotFound;
            }
            // Taken before the erase because both paths below need the stored state: deletion to
            // find the index entries, the update to compare against.
            const Lobby before = *lobby;
            lobby->players.erase(player);
            // A lobby does not exist without players, so the last one to leave deletes it.
            if (lobby->players.empty()) {
                DeleteLobbyWrites(writes, before);
                return true;
            }
            // Players are in joining order, so the one who has been there longest takes over: if A
            // hosts A, B and C and leaves, B becomes host. The heartbeat restarts, in record and
            // index, so the new host is not expired for the old host's silence.
            if (lobby->hostId == playerId) {
                lobby->hostId = lobby->players.front().id;
                lobby->heartbeatMs = nowMs;
                writes.push_back({"ZADD", kLobbies, std::to_string(nowMs), id});
            }
            lobby->updatedMs = nowMs;
            WriteLobby(writes, *lobby);
            IndexWrites(writes, &before, &*lobby);
            return true;
        });
    }
    BG_REDIS_GUARD
}

StoreResult<std::vector<Lobby>> RedisStore::QueryLobbies(const std::vector<LobbyFilter>& filters,
                                                         std::size_t count) {
    try {
        auto lease = Acquire();
        RedisConnection& c = *lease;
        // Reads only the smallest index the filters allow, and only so far.
        std::string candidates;
        long long smallest = 0;
        // With filters that allow several indexes, the one with the fewest entries is walked. The
        // empty name marks that none is chosen yet; if no index is offered, the size stays 0 and
        // the answer is empty.
        for (const LobbyIndex& index : CandidateIndexes(filters)) {
            const std::string key = IndexKey(index);
            const long long size = c.Command({"ZCARD", key}).Integer();
            if (candidates.empty() || size < smallest) {
                candidates = key;
                smallest = size;
            }
        }
        std::vector<Lobby> found;
        const auto limit = static_cast<long long>(kMaxExaminedLobbies);
        // Walks the index oldest first and stops at enough matches, at its end, or at the limit on
        // lobbies examined, whichever comes first. An index of 250 entries is read from 0, 100 and
        // 200, provided the limit allows it.
        for (long long start = 0; found.size() < count && start < std::min(smallest, limit);
             start += kQueryBatch) {
            // ZRANGE includes both ends, hence the - 1: the first batch is 0 to 99. The limit cuts
            // the last batch short.
            const long long last = std::min(start + kQueryBatch, limit) - 1;
            const auto ids =
                c.Command({"ZRANGE", candidates, std::to_string(start), std::to_string(last)})
                    .Texts();
            // The index may have shrunk since its size was read. MGET without keys would also be
            // an error.
            if (ids.empty()) {
                break;
            }
            std::vector<std::string> get = {"MGET"};
            for (const auto& id : ids) {
                get.push_back(LobbyKey(id));
            }
            for (const std::string& text : c.Command(get).Texts()) {
                // A lobby deleted after ZRANGE comes back as nil, which Texts() turns into an
                // empty text.
                auto lobby = text.empty() ? std::nullopt : codec::DecodeLobby(text);
                // The index narrows the choice but does not decide: a lobby may have changed since
                // its id was read, and the other filters have not been tested yet. The count is
                // tested again because one batch can hold more matches than are wanted.
                if (lobby && !lobby->isPrivate && found.size() < count &&
                    std::all_of(filters.begin(), filters.end(),
                                [&](const LobbyFilter& f) { return f.Matches(*lobby); })) {
                    found.push_back(std::move(*lobby));
                }
            }
        }
        return found;
    }
    BG_REDIS_GUARD
}

void RedisStore::ExpireLobbies(std::int64_t heartbeatBeforeMs) {
    try {
        auto lease = Acquire();
        RedisConnection& c = *lease;
        // The "(" makes the bound exclusive, so a heartbeat exactly at the limit still keeps its
        // lobby.
        const auto ids =
            c.Command({"ZRANGEBYSCORE", kLobbies, "-inf", "(" + std::to_string(heartbeatBeforeMs),
                       "LIMIT", "0", kSweepBatch})
                .Texts();
        for (const std::string& id : ids) {
            Optimistic<bool>(c, {LobbyKey(id)}, [&](Commands& writes) -> StoreResult<bool> {
                auto lobby = ReadLobby(c, id);
                // An entry whose record is gone would come up in each sweep and use up part of its
                // batch, so it is taken out of the indexes that need nothing but the id.
                if (!lobby) {
                    writes.push_back({"ZREM", kLobbies, id});
                    writes.push_back({"ZREM", kPublic, id});
                    writes.push_back({"ZREM", kOpen, id});
                } else if (lobby->heartbeatMs < heartbeatBeforeMs) {
                    // Tested again on the watched record: a heartbeat that arrived after the scan
                    // leaves the list of writes empty, and the lobby stays.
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
    } catch (const RedisUnavailable&) {
        // -1 stands for a count that could not be read, which keeps it apart from an empty store's
        // 0.
        return -1;
    }
}

// ---- relay allocations

StoreResult<Allocation> RedisStore::CreateAllocation(const Allocation& allocation,
                                                     std::size_t maxAllocations) {
    try {
        auto lease = Acquire();
        RedisConnection& c = *lease;
        // The set holds host allocations alone, so joined ones do not count towards the limit.
        if (static_cast<std::size_t>(c.Command({"SCARD", kHosts}).Integer()) >= maxAllocations) {
            return StoreError::Capacity;
        }
        // The record, the lookup by raw id, the unbound entry and the host entry appear together.
        // A new allocation starts out as unbound, so ExpireAllocations removes it if no bind
        // follows in time.
        c.Command({"MULTI"});
        c.Command({"SET", AllocationKey(allocation.id), codec::Encode({allocation, "", {}})});
        c.Command({"SET", BytesKey(allocation.idBytes), allocation.id});
        c.Command({"ZADD", kUnbound, std::to_string(allocation.createdMs), allocation.id});
        c.Command({"SADD", kHosts, allocation.id});
        c.Command({"EXEC"});
        return allocation;
    }
    BG_REDIS_GUARD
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
                // A joined allocation is answered like a missing one, as join codes belong to the
                // host's own.
                if (!stored || !stored->allocation.IsHost()) {
                    return StoreError::NotFound;
                }
                if (stored->allocation.creatorId != playerId) {
                    return StoreError::Forbidden;
                }
                // Asking again returns the same code and writes nothing, so a code already handed
                // out keeps working.
                if (!stored->joinCode.empty()) {
                    return stored->joinCode;
                }
                std::string code;
                do {
                    code = newCode();
                } while (c.Command({"EXISTS", JoinCodeKey(code)}).Integer() != 0);
                stored->joinCode = code;
                // The code's key and the host's record are written together: JoinAllocation needs
                // the first to find the host, and Release needs the code in the record to delete
                // that key.
                writes.push_back({"SET", JoinCodeKey(code), allocationId});
                writes.push_back({"SET", AllocationKey(allocationId), codec::Encode(*stored)});
                return code;
            });
    }
    BG_REDIS_GUARD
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
            // Counts the joined allocations, not the binds. With maxConnections 1 the first join
            // finds 0 and passes, the second finds 1 and is refused until the first is released.
            if (static_cast<int>(host->participants.size()) >= host->allocation.maxConnections) {
                return StoreError::Full;
            }
            // Works on a copy, so each retry starts from the participant as it was passed in. The
            // relay address and the connection limit come from the host, which puts both on the
            // same relay.
            Allocation joined = participant;
            joined.hostAllocationId = id;
            joined.hostConnectionData = host->allocation.connectionData;
            joined.maxConnections = host->allocation.maxConnections;
            joined.relayIpv4 = host->allocation.relayIpv4;
            joined.relayPort = host->allocation.relayPort;
            // Rewriting the host's record is what makes joins exclude each other: it is the
            // watched key, so of two simultaneous joins one is retried and counts the other.
            // Release also relies on this list to find the participants.
            host->participants.push_back(joined.id);
            writes.push_back({"SET", AllocationKey(id), codec::Encode(*host)});
            writes.push_back({"SET", AllocationKey(joined.id), codec::Encode({joined, "", {}})});
            writes.push_back({"SET", BytesKey(joined.idBytes), joined.id});
            writes.push_back({"ZADD", kUnbound, std::to_string(joined.createdMs), joined.id});
            return joined;
        });
    }
    BG_REDIS_GUARD
}

StoreResult<Allocation> RedisStore::FindAllocation(const std::string& idBytes) {
    try {
        auto lease = Acquire();
        RedisConnection& c = *lease;
        // Takes two steps, from the raw id to the text id and from there to the record. A release
        // between them is answered as NotFound.
        const RedisReply id = c.Command({"GET", BytesKey(idBytes)});
        auto stored = id.IsNil() ? std::nullopt : ReadAllocation(c, id.Text());
        if (!stored) {
            return StoreError::NotFound;
        }
        return stored->allocation;
    }
    BG_REDIS_GUARD
}

namespace {

// Removes what belongs to the allocation itself, whether host or joined. ZREM on an allocation
// that is already bound, and so no longer in the set, does nothing.
void ReleaseWrites(Commands& writes, const Allocation& allocation) {
    writes.push_back({"DEL", AllocationKey(allocation.id), BytesKey(allocation.idBytes)});
    writes.push_back({"ZREM", kUnbound, allocation.id});
}

void DeleteGroupWrites(Commands& writes, const std::string& hostAllocationId) {
    writes.push_back({"DEL", GroupKey(hostAllocationId)});
    writes.push_back({"ZREM", kGroups, hostAllocationId});
}

struct Released {
    bool done = true;  // false: another relay process serves the allocation's group
    bool wasHost = false;
};

// Releases one allocation, unless `onlyIfHome` is given and its group has another home.
Released Release(RedisConnection& c, const std::string& allocationId,
                 const std::string& onlyIfHome) {
    // This first read is made without WATCH, just to learn the host's id, which is needed to name
    // the keys to watch. An allocation that is already gone counts as released.
    const auto first = ReadAllocation(c, allocationId);
    if (!first) {
        return {};
    }
    const std::string hostId = first->allocation.HostAllocationId();
    Released released;
    Optimistic<bool>(
        c, {AllocationKey(allocationId), AllocationKey(hostId), GroupKey(hostId)},
        [&](Commands& writes) -> StoreResult<bool> {
            // An earlier attempt may have set these fields and then lost its EXEC, so each attempt
            // starts from the defaults.
            released = {};
            const auto stored = ReadAllocation(c, allocationId);
            if (!stored) {
                return true;
            }
            if (!onlyIfHome.empty()) {
                const RedisReply home = c.Command({"HGET", GroupKey(hostId), "home"});
                // With no group yet there is no home to respect, and the release goes ahead.
                if (!home.IsNil() && home.Text() != onlyIfHome) {
                    released.done = false;
                    return true;
                }
            }
            ReleaseWrites(writes, stored->allocation);
            // Without its host a match cannot go on, so the host's release takes along its join
            // code, the allocations joined to it and the group, in the same transaction.
            if (stored->allocation.IsHost()) {
                released.wasHost = true;
                writes.push_back({"SREM", kHosts, allocationId});
                if (!stored->joinCode.empty()) {
                    writes.push_back({"DEL", JoinCodeKey(stored->joinCode)});
                }
                for (const std::string& participant : stored->participants) {
                    if (auto p = ReadAllocation(c, participant)) {
                        ReleaseWrites(writes, p->allocation);
                    }
                }
                DeleteGroupWrites(writes, allocationId);
                return true;
            }
            // Taking the participant off the host's list frees its place for another join, and
            // removing the seat field frees its place in the group. The client id is not handed
            // out again, because the group's next number stays as it is.
            if (auto host = ReadAllocation(c, hostId)) {
                std::erase(host->participants, allocationId);
                writes.push_back({"SET", AllocationKey(hostId), codec::Encode(*host)});
            }
            writes.push_back({"HDEL", GroupKey(hostId), codec::SeatField(allocationId)});
            return true;
        });
    return released;
}

}  // namespace

StoreResult<bool> RedisStore::ReleaseAllocation(const std::string& allocationId,
                                                const std::string& onlyIfHome) {
    try {
        auto lease = Acquire();
        // False means the group is served by another relay process and nothing was released.
        return Release(*lease, allocationId, onlyIfHome).done;
    }
    BG_REDIS_GUARD
}

std::vector<std::string> RedisStore::ExpireAllocations(std::int64_t createdBeforeMs) {
    std::vector<std::string> hosts;
    try {
        auto lease = Acquire();
        RedisConnection& c = *lease;
        const auto ids =
            c.Command({"ZRANGEBYSCORE", kUnbound, "-inf", "(" + std::to_string(createdBeforeMs),
                       "LIMIT", "0", kSweepBatch})
                .Texts();
        for (const std::string& id : ids) {
            // When a host is released its participants go with it, so ids later in the same batch
            // may have no record left; their entries are simply dropped.
            auto stored = ReadAllocation(c, id);
            if (!stored) {
                c.Command({"ZREM", kUnbound, id});
            } else if (!stored->allocation.bound && Release(c, id, "").wasHost) {
                // Hosts alone are reported; an expired participant is released without being
                // listed. Hosts released before a failure are still returned.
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
    } catch (const RedisUnavailable&) {
        return -1;
    }
}

// ---- relay groups

StoreResult<SeatClaim> RedisStore::BindSeat(const std::string& allocationId,
                                            const std::string& secretHash, const std::string& seed,
                                            const std::string& home,
                                            const std::string& takeOverFrom, std::int64_t nowMs) {
    try {
        auto lease = Acquire();
        RedisConnection& c = *lease;
        // As in Release, this read just finds the host's id for the watch list; the record is read
        // again under WATCH before anything is decided.
        const auto first = ReadAllocation(c, allocationId);
        if (!first) {
            return StoreError::NotFound;
        }
        const std::string hostId = first->allocation.HostAllocationId();
        const std::string group = GroupKey(hostId);
        return Optimistic<SeatClaim>(
            c, {AllocationKey(allocationId), group},
            [&](Commands& writes) -> StoreResult<SeatClaim> {
                auto stored = ReadAllocation(c, allocationId);
                if (!stored) {
                    return StoreError::NotFound;
                }
                Allocation& allocation = stored->allocation;
                // An allocation binds once. The flag is set in the same transaction as the seat,
                // so of two simultaneous binds the second is retried and stops here.
                if (allocation.bound) {
                    return StoreError::AlreadyBound;
                }
                RelayGroup current;
                if (auto found = ReadGroup(c, hostId)) {
                    current = std::move(*found);
                    // Once the seed is out, the match's dice are no longer secret, so nobody else
                    // is seated.
                    if (current.revealed) {
                        return StoreError::MatchOver;
                    }
                    if (current.home != home) {
                        // The caller takes the group from the one process it names. If home is B
                        // and takeOverFrom is A while a third process C serves the group, the
                        // answer is moved with C as home, and nothing is written.
                        if (current.home != takeOverFrom) {
                            return SeatClaim{current, {}, true};
                        }
                        current.home = home;
                        writes.push_back({"HSET", group, "home", home});
                    }
                } else {
                    // The first bind creates the group, whether it is the host's or a
                    // participant's. Its seed stays for the whole match; the seed given by later
                    // binds is ignored.
                    current = RelayGroup{hostId, seed, "", false, home, 1, {}};
                    writes.push_back({"HSET", group, "seed", seed, "askers", "", "revealed", "0",
                                      "home", home, "next", "1"});
                }
                // The host's seat keeps client id 0; the others are numbered from 1.
                RelaySeat seat{allocationId, 0, secretHash};
                if (!allocation.IsHost()) {
                    // Counts the seats taken now rather than the ids given out. With
                    // maxConnections 1, a client with id 1 fills the group; once it is released
                    // another fits in and gets id 2.
                    const auto clients =
                        std::count_if(current.seats.begin(), current.seats.end(),
                                      [](const RelaySeat& s) { return s.clientId != 0; });
                    if (clients >= allocation.maxConnections) {
                        writes.clear();
                        return StoreError::Full;
                    }
                    // The seat takes the current number and the raised one is stored: a group with
                    // next at 1 gives id 1 and keeps 2.
                    seat.clientId = current.nextClientId++;
                    writes.push_back({"HSET", group, "next", std::to_string(current.nextClientId)});
                }
                current.seats.push_back(seat);
                allocation.bound = true;
                writes.push_back(
                    {"HSET", group, codec::SeatField(allocationId), codec::EncodeSeat(seat)});
                writes.push_back({"SET", AllocationKey(allocationId), codec::Encode(*stored)});
                // From here on the group's vouches decide how long the allocation lives, not its
                // creation time. The entry in kGroups has to be made here, because VouchGroups
                // updates existing entries but adds none.
                writes.push_back({"ZREM", kUnbound, allocationId});
                writes.push_back({"ZADD", kGroups, std::to_string(nowMs), hostId});
                return SeatClaim{current, seat, false};
            });
    }
    BG_REDIS_GUARD
}

StoreResult<RelayGroup> RedisStore::GetRelayGroup(const std::string& hostAllocationId) {
    try {
        auto lease = Acquire();
        auto group = ReadGroup(*lease, hostAllocationId);
        if (!group) {
            return StoreError::NotFound;
        }
        return *group;
    }
    BG_REDIS_GUARD
}

StoreResult<RelayGroup> RedisStore::TakeOverGroup(const std::string& hostAllocationId,
                                                  const std::string& from, const std::string& home,
                                                  std::int64_t nowMs) {
    try {
        auto lease = Acquire();
        RedisConnection& c = *lease;
        return Optimistic<RelayGroup>(
            c, {GroupKey(hostAllocationId)}, [&](Commands& writes) -> StoreResult<RelayGroup> {
                auto group = ReadGroup(c, hostAllocationId);
                if (!group) {
                    return StoreError::NotFound;
                }
                // Changes the home only if it is still the expected one, so of two processes
                // trying to take over, the second finds the first one's name there. The group is
                // returned either way, and the caller has to look at its home to see who has it.
                if (group->home == from) {
                    group->home = home;
                    writes.push_back({"HSET", GroupKey(hostAllocationId), "home", home});
                    writes.push_back({"ZADD", kGroups, std::to_string(nowMs), hostAllocationId});
                }
                return *group;
            });
    }
    BG_REDIS_GUARD
}

StoreResult<std::uint32_t> RedisStore::NextDeal(const std::string& hostAllocationId,
                                                std::uint32_t askerId) {
    try {
        auto lease = Acquire();
        // Packs the id most significant byte first, as AskerOf reads it: 258 becomes the bytes 0,
        // 0, 1, 2. The fixed four bytes let the script derive the deal's number from the length.
        std::string asker(4, '\0');
        for (int i = 0; i < 4; ++i) {
            asker[static_cast<std::size_t>(i)] =
                static_cast<char>((askerId >> (24 - 8 * i)) & 0xff);
        }
        // Redis runs a script without other commands in between, so two askers cannot get the same
        // number. With 8 bytes stored, the new entry makes 12, and the answer is deal 3.
        const long long number =
            (*lease)
                .Command({"EVAL", kNextDealScript, "1", GroupKey(hostAllocationId), asker})
                .Integer();
        // Only a missing group is an error here. The 0 for a revealed seed is returned as a
        // success, so callers have to test for it.
        if (number < 0) {
            return StoreError::NotFound;
        }
        return static_cast<std::uint32_t>(number);
    }
    BG_REDIS_GUARD
}

StoreResult<bool> RedisStore::RevealSeed(const std::string& hostAllocationId) {
    try {
        auto lease = Acquire();
        // Revealing again is harmless and answers true; 0 means the group no longer exists.
        if ((*lease).Command({"EVAL", kRevealScript, "1", GroupKey(hostAllocationId)}).Integer() ==
            0) {
            return StoreError::NotFound;
        }
        return true;
    }
    BG_REDIS_GUARD
}

void RedisStore::VouchGroups(const std::vector<std::string>& hostAllocationIds,
                             std::int64_t nowMs) {
    try {
        auto lease = Acquire();
        const std::string now = std::to_string(nowMs);
        // Each command carries pairs of score and id for up to 500 groups: 1200 ids go out as 500,
        // 500 and 200. An empty list sends nothing.
        for (std::size_t start = 0; start < hostAllocationIds.size(); start += kVouchBatch) {
            // XX: a group released meanwhile is not vouched back into the index.
            std::vector<std::string> command = {"ZADD", kGroups, "XX"};
            const std::size_t end = std::min(hostAllocationIds.size(), start + kVouchBatch);
            for (std::size_t i = start; i < end; ++i) {
                command.push_back(now);
                command.push_back(hostAllocationIds[i]);
            }
            (*lease).Command(command);
        }
    } catch (const RedisUnavailable&) {
    }
}

std::vector<std::string> RedisStore::ExpireGroups(std::int64_t vouchedBeforeMs) {
    std::vector<std::string> released;
    try {
        auto lease = Acquire();
        RedisConnection& c = *lease;
        const auto ids =
            c.Command({"ZRANGEBYSCORE", kGroups, "-inf", "(" + std::to_string(vouchedBeforeMs),
                       "LIMIT", "0", kSweepBatch})
                .Texts();
        for (const std::string& id : ids) {
            // The empty last argument skips the test of the home, so a group is released whichever
            // process it names. For a host allocation this also removes the participants and the
            // join code.
            Release(c, id, "");
            // Also when the host allocation had gone before its group.
            Commands writes;
            DeleteGroupWrites(writes, id);
            Transaction(c, writes);
            // Listed after its transaction went through. If Redis fails midway, the ids finished
            // so far are returned and the others stay due for a later sweep.
            released.push_back(id);
        }
    } catch (const RedisUnavailable&) {
    }
    return released;
}

// ---- relay processes

void RedisStore::AnnounceRelay(const std::string& endpoint, std::int64_t nowMs, bool draining) {
    try {
        auto lease = Acquire();
        // The time and the draining mark change together. Each announcement sets the mark anew, so
        // announcing with draining false takes it off again.
        Transaction(*lease, {{"ZADD", kRelays, std::to_string(nowMs), endpoint},
                             {draining ? "SADD" : "SREM", kDraining, endpoint}});
    } catch (const RedisUnavailable&) {
    }
}

StoreResult<std::vector<std::string>> RedisStore::LiveRelays(std::int64_t sinceMs) {
    try {
        auto lease = Acquire();
        RedisConnection& c = *lease;
        // The bound includes sinceMs itself. The answer is ordered by score, so the relay that
        // announced itself longest ago comes first, and the filter below keeps that order.
        auto live = c.Command({"ZRANGEBYSCORE", kRelays, std::to_string(sinceMs), "+inf"}).Texts();
        const auto draining = c.Command({"SMEMBERS", kDraining}).Texts();
        // A draining relay still announces itself, so it has to be taken out here by its mark
        // rather than by its age.
        std::erase_if(live, [&](const std::string& endpoint) {
            return std::find(draining.begin(), draining.end(), endpoint) != draining.end();
        });
        return live;
    }
    BG_REDIS_GUARD
}

}  // namespace bg::server
