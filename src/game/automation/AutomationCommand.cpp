/*
 * Splits a line in one pass from left to right, with a single position that NextWord advances past
 * each word and its blanks, and reads durations strictly.
 */
#include "game/automation/AutomationCommand.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace bg::automation {

namespace {

// Line ends count as blanks, so the last word of a line ending in CR LF stays free of them.
bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The next word from `at`, which is moved past it and the blanks after it.
std::string NextWord(const std::string& line, std::size_t& at) {
    const std::size_t start = at;
    while (at < line.size() && !IsSpace(line[at])) {
        ++at;
    }
    std::string word = line.substr(start, at - start);
    while (at < line.size() && IsSpace(line[at])) {
        ++at;
    }
    return word;
}

}  // namespace

std::optional<AutomationCommand> AutomationCommand::Parse(const std::string& line) {
    std::size_t at = 0;
    while (at < line.size() && IsSpace(line[at])) {
        ++at;
    }
    if (at == line.size()) {
        return std::nullopt;
    }
    AutomationCommand command;
    command.verb = NextWord(line, at);
    while (at < line.size()) {
        // The field's name is already read, so the rest is one argument: "type NameField Ana B"
        // gives "NameField" and "Ana B". Trailing spaces stay; only line ends are cut.
        if (command.verb == "type" && command.args.size() == 1) {
            std::string text = line.substr(at);
            while (!text.empty() && (text.back() == '\r' || text.back() == '\n')) {
                text.pop_back();
            }
            command.args.push_back(text);
            break;
        }
        command.args.push_back(NextWord(line, at));
    }
    return command;
}

std::optional<double> ParseSeconds(const std::string& text) {
    // Plain decimal numbers only: no blanks, signs, "inf" or "nan" before the digits.
    if (text.empty() || !(std::isdigit(static_cast<unsigned char>(text[0])) || text[0] == '.')) {
        return std::nullopt;
    }
    // strtod sets errno on a range error but does not clear it, so an older error would spoil the
    // test below.
    errno = 0;
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // The end must be the end of the text, which refuses "5s"; "1e999" overflows and sets errno.
    if (errno != 0 || end != text.c_str() + text.size() || !std::isfinite(value) || value < 0) {
        return std::nullopt;
    }
    return value;
}

}  // namespace bg::automation
