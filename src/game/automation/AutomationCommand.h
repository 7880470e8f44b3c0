// AutomationCommand: one line of the automation interface split into its verb and its
// arguments. The last argument of `type` keeps its spaces (the text to type).
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace bg::automation {

struct AutomationCommand {
    std::string verb;
    std::vector<std::string> args;

    // Empty (or blank) lines give nothing. Words are separated by spaces or tabs; for
    // `type` the second argument is the rest of the line as written.
    static std::optional<AutomationCommand> Parse(const std::string& line);
};

// Reads a number of seconds; nothing when the text is not a finite number >= 0.
std::optional<double> ParseSeconds(const std::string& text);

}  // namespace bg::automation
