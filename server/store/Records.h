// The records the store keeps: sign-in tokens, lobbies, relay allocations and the relay
// groups of matches. Plain values; the store copies them in and out, so callers never
// share state with it.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace bg::server {

struct TokenRecord {
    std::string tokenHash;  // SHA-256 of the bearer token; the token itself is never kept
    std::string playerId;
    std::int64_t lastUsedMs = 0;
};

enum class Visibility { Public, Member };

struct DataEntry {
    std::string value;
    Visibility visibility = Visibility::Public;
    std::string index;  // "N1".."N5", "S1".."S5", or empty for none
};

struct LobbyPlayer {
    std::string id;
    std::int64_t joinedMs = 0;
};

struct Lobby {
    std::string id;
    std::string code;  // upper case, unique among live lobbies
    std::string name;
    std::string hostId;
    int maxPlayers = 2;
    bool isPrivate = false;
    bool isLocked = false;
    std::vector<LobbyPlayer> players;  // in the order they joined; the host first at creation
    std::vector<std::pair<std::string, DataEntry>> data;  // in the order given at creation
    std::int64_t createdMs = 0;
    std::int64_t updatedMs = 0;
    std::int64_t heartbeatMs = 0;
    std::int64_t seq = 0;  // creation order within the store (queries answer oldest first)

    int AvailableSlots() const { return maxPlayers - static_cast<int>(players.size()); }
    bool HasMember(const std::string& playerId) const {
        for (const auto& p : players) {
            if (p.id == playerId) {
                return true;
            }
        }
        return false;
    }
    // The entry in an index slot. Only public entries are indexed: a members-only entry
    // is never found here, so no query filter can read it.
    const DataEntry* IndexedEntry(const std::string& slot) const {
        for (const auto& [key, entry] : data) {
            if (entry.index == slot && entry.visibility == Visibility::Public) {
                return &entry;
            }
        }
        return nullptr;
    }
};

// One participant of a relay allocation: the host's own allocation, or a joined one
// that points at its host's.
struct Allocation {
    std::string id;                  // 8-4-4-4-12 text of idBytes
    std::string idBytes;             // 16 raw bytes
    std::string key;                 // 32 raw bytes, the HMAC key
    std::string connectionData;      // 16 raw bytes
    std::string creatorId;           // player id
    std::string hostAllocationId;    // empty for the host's own allocation
    std::string hostConnectionData;  // joined participants: the host's connection data
    int maxConnections = 1;
    std::string relayIpv4;
    int relayPort = 0;
    std::int64_t createdMs = 0;
    bool bound = false;

    bool IsHost() const { return hostAllocationId.empty(); }
    const std::string& HostAllocationId() const { return IsHost() ? id : hostAllocationId; }
};

// A member's place in its relay group: the client id it was given at its bind and the hash
// of the seat secret with which its device takes the place back after a lost connection.
struct RelaySeat {
    std::string allocationId;
    std::uint32_t clientId = 0;
    std::string secretHash;  // SHA-256 of the secret; the secret itself is never kept
};

// One match on the relay: a host allocation with the allocations joined to it. What is here
// outlives the relay process that serves the match, so that another one can carry it on:
// the dice (seed, who asked for each deal, whether the seed is out), the seats, and which
// relay process serves it now.
struct RelayGroup {
    std::string hostAllocationId;
    std::string seed;    // kSeedBytes
    std::string askers;  // deal n's asker: bytes 4(n-1)..4n-1, big-endian; 4 bytes a deal
    bool revealed = false;
    std::string home;  // the relay process serving the match, "ipv4:port"
    std::uint32_t nextClientId = 1;
    std::vector<RelaySeat> seats;

    std::uint32_t Dealt() const { return static_cast<std::uint32_t>(askers.size() / 4); }
    std::uint32_t AskerOf(std::uint32_t dealNumber) const {
        std::uint32_t id = 0;
        for (std::size_t i = 0; i < 4; ++i) {
            id = (id << 8) | static_cast<unsigned char>(askers[4 * (dealNumber - 1) + i]);
        }
        return id;
    }
    const RelaySeat* SeatOf(const std::string& allocationId) const {
        for (const RelaySeat& seat : seats) {
            if (seat.allocationId == allocationId) {
                return &seat;
            }
        }
        return nullptr;
    }
};

// What a bind into a relay group answers: the group, and the seat the bind took. `moved`:
// the group is served by another relay process (`group.home`) and nothing was changed.
struct SeatClaim {
    RelayGroup group;
    RelaySeat seat;
    bool moved = false;
};

}  // namespace bg::server
