// Level: the players bgtool and bgtrain set against each other.
//   normal  the computer of the rules (NormalComputer), for either side
//   strong  the strong player: the network with the look-ahead over the opponent's rolls
//   greedy  the strong player's network alone, without the look-ahead
//   random  a move picked at random from each list
//   race    a pure race: a hitting move when there is one, otherwise (and among the
//           hits) the move that takes the checkers furthest; the first of equals
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "rules/MoveChooser.h"
#include "rules/strong/Network.h"

namespace bg {

enum class Level { Normal, Strong, Greedy, Random, Race };

std::optional<Level> ParseLevel(const std::string& name);
const char* LevelName(Level level);

// The names ParseLevel takes, for messages: "normal|strong|greedy|random|race".
std::string LevelNames();

bool UsesNetwork(Level level);

// A player of this level for one game; `network` is needed by the network levels and
// `seed` by the random mover.
std::unique_ptr<MoveChooser> MakeChooser(Level level, std::shared_ptr<const Network> network,
                                         std::uint64_t seed);

}  // namespace bg
