#pragma once
// One binary frame of the relay's WebSocket protocol: a type byte, a 32-bit big-endian
// peer client id, then the payload.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace bg {

struct RelayFrame {
    enum class Type : std::uint8_t {
        Challenge = 0x01,
        Bind = 0x02,
        Bound = 0x03,
        Data = 0x10,
        Connected = 0x20,
        Disconnected = 0x21,
        Ping = 0x30,
        Pong = 0x31,
    };

    static constexpr std::size_t kHeaderBytes = 5;
    static constexpr std::size_t kMaxFrameBytes = 4096;

    Type type = Type::Data;
    std::uint32_t peer = 0;
    std::string payload;

    std::string Encode() const;
    // Nothing for a frame shorter than its header.
    static std::optional<RelayFrame> Decode(std::string_view bytes);
};

}  // namespace bg
