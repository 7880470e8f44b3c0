// MessageText: the move and dice texts exchanged with the other device in an online match.
// Fields are separated by "---"; the first field marks the sender ("1" host, "2" joining).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace bg {

class MessageText {
public:
    static constexpr std::string_view kSeparator = "---";

    // "1" or "2", "---", die 0, "---", die 1 (a die not thrown is -1).
    static std::string Dice(bool fromHost, int die0, int die1);
    // "1" or "2", "---", the move's index in the current move list.
    static std::string Move(bool fromHost, int moveIndex);
    // The fields between separators, scanning left to right; empty fields are kept.
    static std::vector<std::string_view> Split(std::string_view text);
    // A whole field as a decimal integer (optional minus sign, nothing else).
    static bool ParseInt(std::string_view field, int& value);
    // The text as it may appear in a log line: control characters replaced, length capped.
    static std::string Printable(std::string_view text);
};

}  // namespace bg
