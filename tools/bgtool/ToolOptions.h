// ToolOptions: what several bgtool commands read the same way: JSON options, the
// levels, the strong player's evaluators, and shares printed with four decimals.
#pragma once

#include <initializer_list>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "CommandOptions.h"
#include "Level.h"

namespace bg {

// The option's text parsed as JSON; InputError naming `field` when it is not.
nlohmann::json ParseJsonOption(const std::string& text, const std::string& field);

// The evaluators `levels` need: the current one from --weights and --bearoff (the
// build's by default), the baseline from --baseline.
Evaluators LoadEvaluators(const CommandOptions& options, std::initializer_list<Level> levels);

// The evaluators of a duel's second level: `first`, but with --p2-weights the current
// network is that file's (with the same bear-off database), so that two networks meet
// at the same level.
Evaluators SecondEvaluators(const CommandOptions& options, const Evaluators& first, Level second);

// The level of option `name` (default normal): any level with `benchmarkLevels`,
// otherwise the game's levels only (normal, strong, expert).
Level ReadLevel(const CommandOptions& options, const std::string& name, bool benchmarkLevels);

// "0.1234"
std::string Share(double value);

}  // namespace bg
