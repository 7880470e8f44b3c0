#include "Level.h"

#include <array>
#include <stdexcept>
#include <utility>

#include "Choosers.h"
#include "rules/NormalComputer.h"
#include "rules/strong/StrongPlayer.h"

namespace bg {

namespace {

constexpr std::array<std::pair<Level, const char*>, 5> kNames = {{
    {Level::Normal, "normal"},
    {Level::Strong, "strong"},
    {Level::Greedy, "greedy"},
    {Level::Random, "random"},
    {Level::Race, "race"},
}};

}  // namespace

std::optional<Level> ParseLevel(const std::string& name) {
    for (const auto& [level, text] : kNames) {
        if (name == text) {
            return level;
        }
    }
    return std::nullopt;
}

const char* LevelName(Level level) {
    for (const auto& [candidate, text] : kNames) {
        if (candidate == level) {
            return text;
        }
    }
    return "?";
}

std::string LevelNames() {
    std::string names;
    for (const auto& [level, text] : kNames) {
        names += names.empty() ? "" : "|";
        names += text;
    }
    return names;
}

bool UsesNetwork(Level level) {
    return level == Level::Strong || level == Level::Greedy;
}

std::unique_ptr<MoveChooser> MakeChooser(Level level, std::shared_ptr<const Network> network,
                                         std::uint64_t seed) {
    if (UsesNetwork(level) && !network) {
        throw std::invalid_argument(std::string("level ") + LevelName(level) + " needs weights");
    }
    switch (level) {
        case Level::Normal:
            return std::make_unique<NormalComputer>();
        case Level::Strong:
            return std::make_unique<StrongPlayer>(std::move(network));
        case Level::Greedy: {
            StrongSearch::Settings settings;
            settings.lookahead = StrongSearch::Lookahead::None;
            return std::make_unique<StrongPlayer>(std::move(network), settings);
        }
        case Level::Random:
            return std::make_unique<RandomChooser>(seed);
        case Level::Race:
            return std::make_unique<RaceChooser>();
    }
    throw std::invalid_argument("unknown level");
}

}  // namespace bg
