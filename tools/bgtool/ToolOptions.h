// ToolOptions: what several bgtool commands read the same way: JSON options, the
// levels, the strong player's weights, and shares printed with four decimals.
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "CommandOptions.h"
#include "Level.h"
#include "rules/strong/Network.h"

namespace bg {

// The option's text parsed as JSON; InputError naming `field` when it is not.
nlohmann::json ParseJsonOption(const std::string& text, const std::string& field);

// The network of --weights (default: the build's asset folder).
std::shared_ptr<const Network> LoadWeights(const CommandOptions& options);

// The level of option `name` (default normal): any level with `benchmarkLevels`,
// otherwise normal or strong only.
Level ReadLevel(const CommandOptions& options, const std::string& name, bool benchmarkLevels);

// "0.1234"
std::string Share(double value);

}  // namespace bg
