// MatchCommands: bgtool's match play commands: duels of whole matches with the cube,
// the cube decision at a score, and matches exported as .mat files.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "CommandOptions.h"
#include "Level.h"

namespace bg {

// `duel --match L`: `matches` matches to L points between the two levels.
int RunMatchDuel(const CommandOptions& options, std::array<Level, 2> levels,
                 const Evaluators& evaluators, std::uint64_t matches, std::uint64_t seed,
                 int threads);

// `cube`: the cube decision of the side to move at a score.
int RunCube(const std::vector<std::string>& args);

// `export FILE`: the match saved by the game in FILE as a .mat file on stdout.
int RunExport(const std::vector<std::string>& args);

}  // namespace bg
