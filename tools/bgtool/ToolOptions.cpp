#include "ToolOptions.h"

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

std::shared_ptr<const Network> LoadWeights(const CommandOptions& options) {
    const std::string path = options.Text("weights", BG_STRONG_WEIGHTS_PATH);
    try {
        return std::make_shared<const Network>(WeightsFile::Load(path));
    } catch (const WeightsError& error) {
        throw InputError(std::string("--weights: ") + error.what());
    }
}

Level ReadLevel(const CommandOptions& options, const std::string& name, bool benchmarkLevels) {
    const std::string text = options.Text(name, "normal");
    const std::optional<Level> level = ParseLevel(text);
    if (!level || (!benchmarkLevels && *level != Level::Normal && *level != Level::Strong)) {
        throw InputError("--" + name + ": expected " +
                         (benchmarkLevels ? LevelNames() : std::string("normal|strong")) +
                         ", not '" + text + "'");
    }
    return *level;
}

std::string Share(double value) {
    char text[16];
    std::snprintf(text, sizeof text, "%.4f", value);
    return text;
}

}  // namespace bg
