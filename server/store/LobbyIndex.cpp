/*
 * Maps a lobby to the index keys it is stored under, and a set of filters to the keys worth
 * searching. The two must agree: a lobby that passes the filters has to be in each candidate
 * index, or a query that picks that index would miss it. A narrowing filter not recognised here
 * costs only a larger search.
 */
#include "server/store/LobbyIndex.h"

namespace bg::server {

namespace {

using Op = LobbyFilter::Op;

bool IsSlot(const std::string& field) {
    return field.size() == 2 && (field[0] == 'N' || field[0] == 'S');
}

// Whether the filter holds only for unlocked lobbies.
bool NeedsUnlocked(const LobbyFilter& f) {
    const bool lockedValue = f.value == "1" || f.value == "true";
    return f.field == "isLocked" &&
           ((f.op == Op::Eq && !lockedValue) || (f.op == Op::Ne && lockedValue));
}

// Whether the filter holds only for lobbies with at least one free slot.
bool NeedsFreeSlot(const LobbyFilter& f) {
    if (f.field != "availableSlots") {
        return false;
    }
    const auto n = FilterNumber(f.value);
    // Slot counts are whole, so > 0 and >= 0.5 both demand a free slot, while >= 0 also admits
    // full lobbies.
    return n && (((f.op == Op::Eq || f.op == Op::Ge) && *n > 0) || (f.op == Op::Gt && *n >= 0));
}

}  // namespace

std::vector<LobbyIndex> IndexesOf(const Lobby& lobby) {
    if (lobby.isPrivate) {
        return {};
    }
    std::vector<LobbyIndex> indexes = {{LobbyIndex::Kind::Public, "", ""}};
    if (!lobby.isLocked && lobby.AvailableSlots() > 0) {
        indexes.push_back({LobbyIndex::Kind::Open, "", ""});
    }
    for (const auto& [key, entry] : lobby.data) {
        // If two entries name the same slot, only the one IndexedEntry() returns is indexed, as
        // that is the one Matches reads.
        if (!entry.index.empty() && lobby.IndexedEntry(entry.index) == &entry) {
            indexes.push_back({LobbyIndex::Kind::Slot, entry.index, entry.value});
        }
    }
    return indexes;
}

std::vector<LobbyIndex> CandidateIndexes(const std::vector<LobbyFilter>& filters) {
    std::vector<LobbyIndex> indexes = {{LobbyIndex::Kind::Public, "", ""}};
    bool unlocked = false;
    bool freeSlot = false;
    for (const LobbyFilter& f : filters) {
        unlocked = unlocked || NeedsUnlocked(f);
        freeSlot = freeSlot || NeedsFreeSlot(f);
        if (f.op == Op::Eq && IsSlot(f.field)) {
            indexes.push_back({LobbyIndex::Kind::Slot, f.field, f.value});
        }
    }
    // One condition alone isn't enough: an unlocked but full lobby is not in the open index.
    if (unlocked && freeSlot) {
        indexes.push_back({LobbyIndex::Kind::Open, "", ""});
    }
    return indexes;
}

}  // namespace bg::server
