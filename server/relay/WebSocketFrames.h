// The WebSocket protocol (RFC 6455) as the relay speaks it after the HTTP upgrade, server
// side: checking the upgrade request and answering it, reading the masked frames clients
// send, writing the unmasked frames the server sends. Pure functions over bytes, so they
// are unit-tested and fuzzed without a socket. No extensions, no subprotocols.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace bg::server::websocket {

enum class Opcode : std::uint8_t {
    Continuation = 0x0,
    Text = 0x1,
    Binary = 0x2,
    Close = 0x8,
    Ping = 0x9,
    Pong = 0xA,
};

// Close codes of the WebSocket layer itself.
inline constexpr std::uint16_t kNormalClose = 1000;
inline constexpr std::uint16_t kProtocolError = 1002;
inline constexpr std::uint16_t kUnacceptableData = 1003;
inline constexpr std::uint16_t kTooBig = 1009;

// The longest header a client frame can have (64-bit length and mask).
inline constexpr std::size_t kMaxClientHeaderBytes = 14;
// The longest header the server writes (16-bit length; frames stay under 64 KiB).
inline constexpr std::size_t kMaxServerHeaderBytes = 4;
inline constexpr std::size_t kMaxControlPayloadBytes = 125;

struct ClientFrame {
    bool fin = false;
    Opcode opcode = Opcode::Binary;
    std::size_t headerBytes = 0;
    std::size_t payloadBytes = 0;
    std::array<std::uint8_t, 4> mask{};
};

// What the start of the unread bytes holds: a whole frame header, not enough bytes yet,
// or a frame the server must refuse (with the close code to send).
struct HeaderRead {
    enum class Status { Frame, NeedMore, Refused } status = Status::NeedMore;
    ClientFrame frame;
    std::uint16_t closeCode = 0;
};

// Reads the header of a client frame. Refuses unmasked frames, reserved bits, unknown
// opcodes, fragmented or oversize control frames (1002) and payloads over
// `maxPayloadBytes` (1009).
HeaderRead ReadClientHeader(std::string_view bytes, std::size_t maxPayloadBytes);
// Unmasks a payload in place.
void Unmask(char* payload, std::size_t size, const std::array<std::uint8_t, 4>& mask);

// Appends the header of one whole unmasked frame of `payloadBytes` (< 64 KiB).
void AppendServerHeader(std::string& out, Opcode opcode, std::size_t payloadBytes);
// A close frame's payload: the code, big-endian, then the reason (cut to fit a control
// frame).
std::string ClosePayload(std::uint16_t code, std::string_view reason);
// The code of a close frame's payload; 1005 (none given) when it has none.
std::uint16_t CloseCodeOf(std::string_view payload);

// The handshake: nothing when the upgrade headers are acceptable, else what is wrong
// (for a 400 answer).
std::optional<std::string> UpgradeProblem(std::string_view version, std::string_view key);
// The Sec-WebSocket-Accept value for a client's Sec-WebSocket-Key.
std::string AcceptValue(std::string_view key);

}  // namespace bg::server::websocket
