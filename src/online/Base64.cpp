/*
 * Converts between raw bytes and padded base64, three bytes to four characters, by collecting each
 * group in a 24-bit number. Decoding is strict: a wrong length, a foreign character or misplaced
 * padding gives nullopt.
 */
#include "online/Base64.h"

#include <array>
#include <cstdint>

namespace bg {

namespace {

constexpr std::string_view kAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The position in the alphabet is the 6-bit value, so 'A' is 0 and '/' is 63; -1 marks any other
// character, '=' included.
int SextetOf(char ch) {
    const auto at = kAlphabet.find(ch);
    return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

}  // namespace

std::string Base64::Encode(std::string_view bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t n = std::min<std::size_t>(3, bytes.size() - i);
        std::uint32_t group = 0;
        for (std::size_t j = 0; j < 3; ++j) {
            group <<= 8;
            if (j < n) {
                // The cast to an unsigned byte keeps values from 0x80 up from being sign-extended
                // over the bytes already in the group.
                group |= static_cast<std::uint8_t>(bytes[i + j]);
            }
        }
        for (std::size_t j = 0; j < 4; ++j) {
            // n bytes fill n + 1 characters and '=' fills the rest. The single byte 'M' (0x4d)
            // makes the group 0x4d0000, whose first two sextets are 19 and 16, giving "TQ==".
            out += j <= n ? kAlphabet[(group >> (18 - 6 * j)) & 0x3f] : '=';
        }
    }
    return out;
}

std::optional<std::string> Base64::Decode(std::string_view text) {
    if (text.size() % 4 != 0) {
        return std::nullopt;
    }
    std::string out;
    out.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        std::uint32_t group = 0;
        int padding = 0;
        for (std::size_t j = 0; j < 4; ++j) {
            const char ch = text[i + j];
            group <<= 6;
            // Padding counts only in the last two places of the final group. Anywhere else '='
            // falls through to SextetOf and is refused, as is a character following padding, such
            // as in "TQ=A".
            if (ch == '=' && last && j >= 2) {
                ++padding;
                continue;
            }
            const int sextet = SextetOf(ch);
            if (sextet < 0 || padding > 0) {
                return std::nullopt;
            }
            group |= static_cast<std::uint32_t>(sextet);
        }
        out += static_cast<char>((group >> 16) & 0xff);
        // Each '=' stands for one byte less: "TQ==" has two and yields one byte, while a group
        // with one yields two.
        if (padding < 2) {
            out += static_cast<char>((group >> 8) & 0xff);
        }
        if (padding < 1) {
            out += static_cast<char>(group & 0xff);
        }
    }
    return out;
}

}  // namespace bg
