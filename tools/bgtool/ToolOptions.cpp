/*
 * Reads the options that several commands have in common and turns failures into InputErrors that
 * name the option. Evaluators are loaded only when one of the given levels uses them, so a command
 * on simple levels needs no weights file. SecondEvaluators starts from the set already loaded for
 * the first level and replaces only its current network.
 */
#include "ToolOptions.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "InputError.h"
#include "rules/strong/WeightsFile.h"

namespace bg {

nlohmann::json ParseJsonOption(const std::string& text, const std::string& field) {
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error&) {
        throw InputError(field + ": not valid JSON");
    }
}

namespace {

std::shared_ptr<const Evaluator> LoadCurrent(const CommandOptions& options,
                                             const std::string& weightsOption) {
    // Both paths fall back to the ones set by the build. The weights option's name is a parameter
    // so that --weights and --p2-weights share this code and each is named in its own errors.
    const std::string weights = options.Text(weightsOption, BG_STRONG_WEIGHTS_PATH);
    const std::string bearOff = options.Text("bearoff", BG_BEAROFF_DATABASE_PATH);
    try {
        return Evaluator::Load(weights, bearOff);
    } catch (const WeightsError& error) {
        throw InputError("--" + weightsOption + ": " + error.what());
    } catch (const BearOffError& error) {
        throw InputError(std::string("--bearoff: ") + error.what());
    }
}

}  // namespace

Evaluators LoadEvaluators(const CommandOptions& options, std::initializer_list<Level> levels) {
    Evaluators evaluators;
    const auto any = [&levels](bool (*uses)(Level)) {
        // `uses` is asked about each level until one says yes, so two levels with the same need
        // still cause a single load.
        return std::any_of(levels.begin(), levels.end(), uses);
    };
    if (any(UsesCurrent)) {
        evaluators.current = LoadCurrent(options, "weights");
    }
    if (any(UsesBaseline)) {
        try {
            evaluators.baseline =
                Evaluator::Load(options.Text("baseline", BG_BASELINE_WEIGHTS_PATH), "");
        } catch (const WeightsError& error) {
            throw InputError(std::string("--baseline: ") + error.what());
        }
    }
    return evaluators;
}

Evaluators SecondEvaluators(const CommandOptions& options, const Evaluators& first, Level second) {
    // Without the option both sides get the same evaluators, and nothing is loaded twice.
    if (!options.Has("p2-weights")) {
        return first;
    }
    // Refused rather than ignored, because the file would have no effect on a level that doesn't
    // use the current network.
    if (!UsesCurrent(second)) {
        throw InputError("--p2-weights: level " + std::string(LevelName(second)) +
                         " plays no network of its own (only strong, expert, greedy)");
    }
    Evaluators evaluators = first;
    evaluators.current = LoadCurrent(options, "p2-weights");
    return evaluators;
}

Level ReadLevel(const CommandOptions& options, const std::string& name, bool benchmarkLevels) {
    const std::string text = options.Text(name, "normal");
    const std::optional<Level> level = ParseLevel(text);
    // `level` is tested first, as it must not be dereferenced when the text named no level.
    const bool gameLevel =
        level && (*level == Level::Normal || *level == Level::Strong || *level == Level::Expert);
    if (!level || (!benchmarkLevels && !gameLevel)) {
        // Lists the levels this caller accepts: "random" is a known level, but without
        // benchmarkLevels it is answered with the three game levels.
        throw InputError("--" + name + ": expected " +
                         (benchmarkLevels ? LevelNames() : std::string("normal|strong|expert")) +
                         ", not '" + text + "'");
    }
    return *level;
}

std::string Share(double value) {
    // Fifteen characters and the closing null: ample for shares such as 2/3, which gives "0.6667".
    // snprintf never writes past the given size.
    char text[16];
    std::snprintf(text, sizeof text, "%.4f", value);
    return text;
}

}  // namespace bg
