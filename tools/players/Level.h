// Level: the players bgtool and bgtrain set against each other.
//   normal           the computer of the rules (NormalComputer), for either side
//   strong           the strong player at the game's strong level
//   expert           the strong player at the game's expert level
//   greedy           the strong player's evaluator alone, without the look-ahead
//   baseline         the first strong player (its network, kept in
//                    tools/players/baseline.bgnet, with its look-ahead): what new
//                    networks are measured against
//   baseline-greedy  that network alone
//   random           a move picked at random from each list
//   race             a pure race: a hitting move when there is one, otherwise (and among
//                    the hits) the move that takes the checkers furthest; the first of equals
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "rules/MoveChooser.h"
#include "rules/strong/Evaluator.h"

namespace bg {

enum class Level { Normal, Strong, Expert, Greedy, Baseline, BaselineGreedy, Random, Race };

std::optional<Level> ParseLevel(const std::string& name);
const char* LevelName(Level level);

// The names ParseLevel takes, for messages: "normal|strong|...".
std::string LevelNames();

// The evaluators the levels play with: the current one (the build's weights and
// bear-off database, or others) and the first strong player's.
struct Evaluators {
    std::shared_ptr<const Evaluator> current;
    std::shared_ptr<const Evaluator> baseline;
};

bool UsesCurrent(Level level);
bool UsesBaseline(Level level);

// A player of this level for one game; `seed` is the random mover's.
std::unique_ptr<MoveChooser> MakeChooser(Level level, const Evaluators& evaluators,
                                         std::uint64_t seed);

}  // namespace bg
