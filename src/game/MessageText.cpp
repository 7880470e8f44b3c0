/*
 * Joins the fields of a throw or a move into one text, and takes such a text apart again: Split
 * cuts it into views, and ParseInt turns one view into a number.
 */
#include "game/MessageText.h"

#include <charconv>

namespace bg {

namespace {
constexpr std::size_t kMaxLoggedLength = 64;
}

std::string MessageText::Dice(bool fromHost, int die0, int die1) {
    std::string text = fromHost ? "1" : "2";
    text += kSeparator;
    text += std::to_string(die0);
    text += kSeparator;
    text += std::to_string(die1);
    return text;
}

std::string MessageText::Move(bool fromHost, int moveIndex) {
    std::string text = fromHost ? "1" : "2";
    text += kSeparator;
    text += std::to_string(moveIndex);
    return text;
}

std::vector<std::string_view> MessageText::Split(std::string_view text) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    for (std::size_t at = text.find(kSeparator); at != std::string_view::npos;
         at = text.find(kSeparator, start)) {
        fields.push_back(text.substr(start, at - start));
        // Searching on from past the whole separator keeps a minus sign: "1----1---5" gives "1",
        // "-1" and "5". The views point into the caller's text, which must outlive them.
        start = at + kSeparator.size();
    }
    fields.push_back(text.substr(start));
    return fields;
}

bool MessageText::ParseInt(std::string_view field, int& value) {
    const char* end = field.data() + field.size();
    const auto [ptr, error] = std::from_chars(field.data(), end, value);
    // Checking `ptr` against the end rejects "12x", though `value` already holds 12 by then.
    return error == std::errc() && ptr == end && !field.empty();
}

std::string MessageText::Printable(std::string_view text) {
    std::string out;
    for (char c : text.substr(0, kMaxLoggedLength)) {
        // Unsigned, so that UTF-8 bytes from 0x80 up don't compare as negative and become '?'.
        const auto byte = static_cast<unsigned char>(c);
        out += byte < 0x20 || byte == 0x7f ? '?' : c;
    }
    if (text.size() > kMaxLoggedLength) {
        out += "...";
    }
    return out;
}

}  // namespace bg
