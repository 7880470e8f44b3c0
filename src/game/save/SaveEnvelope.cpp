/*
 * Puts a one-line header before a payload and, on opening, checks the header word by word before
 * the payload is measured and hashed. The order of the checks decides which problem is reported:
 * foreign text first, then the version, the length and last the checksum. Problems come back as
 * text in OpenedEnvelope.
 */
#include "game/save/SaveEnvelope.h"

#include <charconv>
#include <cstdint>
#include <cstdio>

#include "game/save/Crc32.h"

namespace bg {
namespace {

constexpr std::string_view kMagic = "backgammon-save";

OpenedEnvelope Refused(std::string problem) {
    return {false, "", std::move(problem)};
}

// The next word of `line` (split at single spaces), advancing it.
std::string_view NextWord(std::string_view& line) {
    const auto space = line.find(' ');
    const std::string_view word = line.substr(0, space);
    line = space == std::string_view::npos ? std::string_view() : line.substr(space + 1);
    return word;
}

// Digits only, in the case they are written in: from_chars alone would also take "A" for
// "a", so a changed letter of the checksum would pass.
template <typename Number>
bool ParseWhole(std::string_view word, Number& out, int base) {
    const std::string_view digits = base == 16 ? "0123456789abcdef" : "0123456789";
    if (word.empty() || word.find_first_not_of(digits) != std::string_view::npos) {
        return false;
    }
    // A number too large for the target type gives an error status here, so it is refused instead
    // of wrapping round.
    const auto [end, status] = std::from_chars(word.data(), word.data() + word.size(), out, base);
    return status == std::errc() && end == word.data() + word.size();
}

std::string Hex8(std::uint32_t value) {
    // Eight digits and the terminating zero. The padding matters, since Open takes a checksum word
    // of exactly eight characters.
    char text[9];
    std::snprintf(text, sizeof text, "%08x", static_cast<unsigned>(value));
    return text;
}

}  // namespace

std::string SaveEnvelope::Seal(std::string_view payload) {
    std::string text(kMagic);
    text += " " + std::to_string(kVersion) + " " + std::to_string(payload.size()) + " " +
            Hex8(Crc32(payload)) + "\n";
    text += payload;
    return text;
}

OpenedEnvelope SaveEnvelope::Open(std::string_view text) {
    if (text.empty()) {
        return Refused("the file is empty");
    }
    const auto newline = text.find('\n');
    std::string_view header = text.substr(0, newline);
    if (NextWord(header) != kMagic) {
        return Refused("not a saved game");
    }
    int version = 0;
    if (!ParseWhole(NextWord(header), version, 10)) {
        return Refused("its header is damaged");
    }
    // Compared before the length and checksum are looked at, so another version may lay out the
    // rest of its header differently and still be named correctly.
    if (version != kVersion) {
        return Refused("saved in format " + std::to_string(version) + ", this game reads " +
                       std::to_string(kVersion));
    }
    std::size_t length = 0;
    std::uint32_t crc = 0;
    const std::string_view lengthWord = NextWord(header);
    const std::string_view crcWord = NextWord(header);
    // A non-empty header at this point means a further word followed the checksum. Without a
    // newline the header itself was cut, even if its words look whole.
    if (!ParseWhole(lengthWord, length, 10) || crcWord.size() != 8 ||
        !ParseWhole(crcWord, crc, 16) || !header.empty() || newline == std::string_view::npos) {
        return Refused("its header is damaged");
    }
    const std::string_view payload = text.substr(newline + 1);
    // Sizes are compared before the checksum so that the log can say more than "damaged": with 10
    // bytes declared and 7 present it reads "cut short: 7 of 10 bytes".
    if (payload.size() < length) {
        return Refused("cut short: " + std::to_string(payload.size()) + " of " +
                       std::to_string(length) + " bytes");
    }
    if (payload.size() > length) {
        return Refused(std::to_string(payload.size() - length) + " bytes more than were saved");
    }
    if (Crc32(payload) != crc) {
        return Refused("damaged: its checksum does not match");
    }
    return {true, std::string(payload), ""};
}

}  // namespace bg
