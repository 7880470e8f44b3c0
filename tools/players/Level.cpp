/*
 * Translates between levels and their names, and builds the move chooser for a level. Parsing,
 * naming and the list for messages all read one table, so they cannot disagree. The chooser
 * factory first checks that the evaluator a level depends on is present, then picks the player
 * class and its search settings.
 */
#include "Level.h"

#include <array>
#include <stdexcept>
#include <utility>

#include "Choosers.h"
#include "rules/NormalComputer.h"
#include "rules/strong/StrongPlayer.h"

namespace bg {

namespace {

// A new level needs an entry here as well as a case in MakeChooser; without the entry ParseLevel
// rejects its name and LevelName gives "?". The order is the one LevelNames shows.
constexpr std::array<std::pair<Level, const char*>, 8> kNames = {{
    {Level::Normal, "normal"},
    {Level::Strong, "strong"},
    {Level::Expert, "expert"},
    {Level::Greedy, "greedy"},
    {Level::Baseline, "baseline"},
    {Level::BaselineGreedy, "baseline-greedy"},
    {Level::Random, "random"},
    {Level::Race, "race"},
}};

// Zero plies leaves out the look-ahead; the other settings keep their defaults.
StrongSearch::Settings Greedy() {
    StrongSearch::Settings settings;
    settings.plies = 0;
    return settings;
}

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
        // The bar goes before each name except the first, giving "normal|strong" without one at
        // either end.
        names += names.empty() ? "" : "|";
        names += text;
    }
    return names;
}

bool UsesCurrent(Level level) {
    return level == Level::Strong || level == Level::Expert || level == Level::Greedy;
}

bool UsesBaseline(Level level) {
    return level == Level::Baseline || level == Level::BaselineGreedy;
}

std::unique_ptr<MoveChooser> MakeChooser(Level level, const Evaluators& evaluators,
                                         std::uint64_t seed) {
    // Tested before the switch, so no StrongPlayer is built on a null evaluator. Normal, random
    // and race pass with both pointers empty.
    if ((UsesCurrent(level) && !evaluators.current) ||
        (UsesBaseline(level) && !evaluators.baseline)) {
        throw std::invalid_argument(std::string("level ") + LevelName(level) + " needs weights");
    }
    switch (level) {
        case Level::Normal:
            return std::make_unique<NormalComputer>();
        case Level::Strong:
            return std::make_unique<StrongPlayer>(evaluators.current, StrongSearch::ForStrong());
        case Level::Expert:
            return std::make_unique<StrongPlayer>(evaluators.current, StrongSearch::ForExpert());
        case Level::Greedy:
            return std::make_unique<StrongPlayer>(evaluators.current, Greedy());
        case Level::Baseline:
            return std::make_unique<StrongPlayer>(evaluators.baseline, StrongSearch::ForBaseline());
        case Level::BaselineGreedy:
            return std::make_unique<StrongPlayer>(evaluators.baseline, Greedy());
        case Level::Random:
            return std::make_unique<RandomChooser>(seed);
        case Level::Race:
            return std::make_unique<RaceChooser>();
    }
    // Reached only by a value outside the enumeration, such as a cast integer, as each enumerator
    // returns above.
    throw std::invalid_argument("unknown level");
}

}  // namespace bg
