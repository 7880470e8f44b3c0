// The relay's binary frame: one type byte, the peer client id (unsigned 32-bit,
// big-endian) and a payload; at most kMaxFrameBytes in all. Parsing never trusts the
// input: anything short or of unknown type is refused.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace bg::server {

enum class FrameType : std::uint8_t {
    Challenge = 0x01,
    Bind = 0x02,
    Bound = 0x03,
    Data = 0x10,
    Connected = 0x20,
    Disconnected = 0x21,
    Ping = 0x30,
    Pong = 0x31,
};

struct RelayFrame {
    static constexpr std::size_t kHeaderBytes = 5;
    static constexpr std::size_t kMaxFrameBytes = 4096;
    static constexpr std::size_t kNonceBytes = 32;
    static constexpr std::size_t kIdBytes = 16;
    static constexpr std::size_t kConnectionDataBytes = 16;
    static constexpr std::size_t kMacBytes = 32;
    static constexpr std::size_t kBindPayloadBytes = kIdBytes + kConnectionDataBytes + kMacBytes;

    FrameType type = FrameType::Data;
    std::uint32_t peer = 0;
    std::string_view payload;  // points into the parsed bytes

    // A frame a client may send (BIND, DATA, PING); nullopt for anything else.
    static std::optional<RelayFrame> ParseFromClient(std::string_view bytes);
    static std::string Build(FrameType type, std::uint32_t peer, std::string_view payload = {});
    // Rewrites the peer id of an encoded frame in place (DATA is forwarded this way).
    static void SetPeer(std::string& frame, std::uint32_t peer);
};

// The bytes a binding client signs: "bg-relay-bind" ‖ nonce ‖ id bytes ‖ connection data.
std::string BindMessage(std::string_view nonce, std::string_view idBytes,
                        std::string_view connectionData);

}  // namespace bg::server
