// The indexes public lobbies are found by: every public lobby, the open ones (unlocked,
// with a free slot), and one per value of each index slot (public entries only). Both
// stores keep each lobby in exactly the indexes IndexesOf() names, in creation order, and
// a query reads only the candidates of the smallest index its filters allow, looking at
// no more than kMaxExaminedLobbies of them: the work of one query is bounded, whatever
// the number of lobbies.
#pragma once

#include <compare>
#include <cstddef>
#include <string>
#include <vector>

#include "server/store/LobbyFilter.h"
#include "server/store/Records.h"

namespace bg::server {

struct LobbyIndex {
    enum class Kind { Public, Open, Slot };
    Kind kind = Kind::Public;
    std::string slot;   // Slot: "N1".."N5", "S1".."S5"
    std::string value;  // Slot: the entry's value

    auto operator<=>(const LobbyIndex&) const = default;
};

inline constexpr std::size_t kMaxExaminedLobbies = 1000;

// The indexes `lobby` belongs to; none for a private lobby.
std::vector<LobbyIndex> IndexesOf(const Lobby& lobby);
// Indexes that hold every lobby the filters can match; the whole public index first.
std::vector<LobbyIndex> CandidateIndexes(const std::vector<LobbyFilter>& filters);

}  // namespace bg::server
