// SaveEnvelope: a saved document's text with its length and checksum in front, so that a
// document cut short, damaged, written by another version of the format, or not ours at all
// is told from the one that was written, instead of being read as a wrong match.
//
//   backgammon-save 1 LENGTH CRC32\n      LENGTH: the payload's bytes, decimal;
//   PAYLOAD                               CRC32: its CRC-32, 8 lowercase hex digits
//
// The payload is the caller's text, kept byte for byte.
#pragma once

#include <string>
#include <string_view>

namespace bg {

struct OpenedEnvelope {
    bool ok = false;
    std::string payload;  // when ok
    std::string problem;  // otherwise: what is wrong, for the log
};

class SaveEnvelope {
public:
    static constexpr int kVersion = 1;

    static std::string Seal(std::string_view payload);
    static OpenedEnvelope Open(std::string_view text);
};

}  // namespace bg
