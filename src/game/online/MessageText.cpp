/*
 * Turns typed match messages into separator-joined text and parses such text back. Each parser
 * first cuts the text with Split, then checks the field count before reading beyond the first
 * field, and converts numbers with ParseInt. A field that fails its check makes the whole result
 * nullopt, so callers don't receive a half-filled message. The functions keep no state between
 * calls.
 */
#include "game/online/MessageText.h"

#include <array>
#include <charconv>
#include <utility>

namespace bg {

namespace {

constexpr std::size_t kMaxLoggedLength = 64;

std::string Mark(bool fromHost) {
    return fromHost ? "1" : "2";
}

// The sender mark of a first field: true for the host, false for the joining device.
std::optional<bool> FromHost(std::string_view field) {
    if (field == "1" || field == "2") {
        return field == "1";
    }
    return std::nullopt;
}

}  // namespace

std::string MessageText::Dice(const DiceMessage& message) {
    std::string text = Mark(message.fromHost);
    text += kSeparator;
    text += std::to_string(message.dice[0]);
    text += kSeparator;
    text += std::to_string(message.dice[1]);
    return text;
}

std::string MessageText::Move(const MoveMessage& message) {
    std::string text = Mark(message.fromHost);
    text += kSeparator;
    text += std::to_string(message.moveIndex);
    return text;
}

std::optional<DiceMessage> MessageText::ParseDice(std::string_view text) {
    const std::vector<std::string_view> fields = Split(text);
    const std::optional<bool> fromHost = FromHost(fields[0]);
    DiceMessage message;
    // Split returns at least one field, so reading fields[0] above is fine even for empty text;
    // the size check has to come before fields[1] and fields[2] are read. "1---3---5" gives the
    // host's dice 3 and 5.
    if (!fromHost || fields.size() < 3 || !ParseInt(fields[1], message.dice[0]) ||
        !ParseInt(fields[2], message.dice[1])) {
        return std::nullopt;
    }
    message.fromHost = *fromHost;
    return message;
}

std::optional<MoveMessage> MessageText::ParseMove(std::string_view text) {
    const std::vector<std::string_view> fields = Split(text);
    const std::optional<bool> fromHost = FromHost(fields[0]);
    MoveMessage message;
    if (!fromHost || fields.size() < 2 || !ParseInt(fields[1], message.moveIndex)) {
        return std::nullopt;
    }
    message.fromHost = *fromHost;
    return message;
}

namespace {

// Cube and ParseCube share this table, so a word changed here changes in both directions; each
// kind needs exactly one entry, because Cube appends every match.
constexpr std::array<std::pair<CubeMessage::Kind, std::string_view>, 3> kCubeWords{{
    {CubeMessage::Kind::Double, "double"},
    {CubeMessage::Kind::Take, "take"},
    {CubeMessage::Kind::Pass, "pass"},
}};

}  // namespace

std::string MessageText::Score(const ScoreMessage& message) {
    return std::to_string(message.length) + std::string(kSeparator) +
           std::to_string(message.points[0]) + std::string(kSeparator) +
           std::to_string(message.points[1]);
}

std::optional<ScoreMessage> MessageText::ParseScore(std::string_view text) {
    const std::vector<std::string_view> fields = Split(text);
    ScoreMessage message;
    // A score carries no sender mark: "7---3---5" is length 7 with 3 points for player 1 and 5 for
    // player 2.
    if (fields.size() != 3 || !ParseInt(fields[0], message.length) ||
        !ParseInt(fields[1], message.points[0]) || !ParseInt(fields[2], message.points[1])) {
        return std::nullopt;
    }
    return message;
}

std::string MessageText::Cube(const CubeMessage& message) {
    std::string text = Mark(message.fromHost);
    text += kSeparator;
    for (const auto& [kind, word] : kCubeWords) {
        if (kind == message.kind) {
            text += word;
        }
    }
    return text;
}

std::optional<CubeMessage> MessageText::ParseCube(std::string_view text) {
    const std::vector<std::string_view> fields = Split(text);
    const std::optional<bool> fromHost = FromHost(fields[0]);
    if (!fromHost || fields.size() != 2) {
        return std::nullopt;
    }
    for (const auto& [kind, word] : kCubeWords) {
        if (fields[1] == word) {
            return CubeMessage{*fromHost, kind};
        }
    }
    return std::nullopt;
}

std::vector<std::string_view> MessageText::Split(std::string_view text) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    // Taking the leftmost separator keeps minus signs intact: "1----1----1" splits into "1", "-1"
    // and "-1". The fields are views into `text`, so they are valid only as long as its characters
    // are.
    for (std::size_t at = text.find(kSeparator); at != std::string_view::npos;
         at = text.find(kSeparator, start)) {
        fields.push_back(text.substr(start, at - start));
        start = at + kSeparator.size();
    }
    fields.push_back(text.substr(start));
    return fields;
}

bool MessageText::ParseInt(std::string_view field, int& value) {
    const char* end = field.data() + field.size();
    const auto [ptr, error] = std::from_chars(field.data(), end, value);
    // Requiring `ptr == end` rejects trailing characters such as "5x", though `value` has already
    // become 5 by then, so use it only after true. A number too large for int fails through
    // `error`.
    return error == std::errc() && ptr == end && !field.empty();
}

std::string MessageText::Printable(std::string_view text) {
    std::string out;
    for (char c : text.substr(0, kMaxLoggedLength)) {
        // Plain char may be signed; without the cast, bytes from 0x80 up, as in UTF-8 letters,
        // could compare as below 0x20 and turn into '?'.
        const auto byte = static_cast<unsigned char>(c);
        out += byte < 0x20 || byte == 0x7f ? '?' : c;
    }
    if (text.size() > kMaxLoggedLength) {
        out += "...";
    }
    return out;
}

}  // namespace bg
