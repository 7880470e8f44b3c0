// MessageText: the move and dice messages of an online match as the wire carries them, and
// back. Fields are separated by "---"; the first field marks the sender ("1" host, "2"
// joining device). Only the online match component reads and writes these texts: the game
// sends and receives the typed messages (MatchMessages.h).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/MatchMessages.h"

namespace bg {

class MessageText {
public:
    static constexpr std::string_view kSeparator = "---";

    // "1" or "2", "---", die 0, "---", die 1 (a die not thrown is -1).
    static std::string Dice(const DiceMessage& message);
    // "1" or "2", "---", the move's index in the current move list.
    static std::string Move(const MoveMessage& message);
    // The message in a text of that form: the sender mark and whole decimal numbers (what
    // the numbers may be is the match's to check); nullopt for any other text.
    static std::optional<DiceMessage> ParseDice(std::string_view text);
    static std::optional<MoveMessage> ParseMove(std::string_view text);
    // The length, "---", player 1's points, "---", player 2's points.
    static std::string Score(const ScoreMessage& message);
    static std::optional<ScoreMessage> ParseScore(std::string_view text);
    // "1" or "2", "---", "double", "take" or "pass".
    static std::string Cube(const CubeMessage& message);
    static std::optional<CubeMessage> ParseCube(std::string_view text);

    // The fields between separators, scanning left to right; empty fields are kept.
    static std::vector<std::string_view> Split(std::string_view text);
    // A whole field as a decimal integer (optional minus sign, nothing else).
    static bool ParseInt(std::string_view field, int& value);
    // The text as it may appear in a log line: control characters replaced, length capped.
    static std::string Printable(std::string_view text);
};

}  // namespace bg
