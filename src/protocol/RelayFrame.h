// The relay's binary frame, spoken by the game's relay transport and by the server: one
// type byte, the peer client id (unsigned 32-bit, big-endian) and a payload; at most
// kMaxFrameBytes in all. Parsing never trusts its input: anything short, oversize or of
// unknown type is refused. No dependencies beyond the standard library, so the server
// and the game (desktop and browser) build the same definition.
//
// A new frame type is one enumerator here plus one line in SentByClient() when clients
// may send it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace bg::protocol {

enum class FrameType : std::uint8_t {
    Challenge = 0x01,      // server -> client: the nonce to sign
    Bind = 0x02,           // client -> server: id bytes, connection data, MAC
    Bound = 0x03,          // server -> client: the client's own id; the dice commitment
    Seat = 0x04,           // server -> client, after BOUND: the seat secret for a resume
    Resume = 0x05,         // client -> server: a BIND that takes a held seat back
    Resumed = 0x06,        // server -> client: the seat is taken back; the dice commitment
    Data = 0x10,           // both ways: a message to (client) or from (server) the peer
    Connected = 0x20,      // server -> client: the peer id that connected
    Disconnected = 0x21,   // server -> client: the peer id that left
    Absent = 0x22,         // server -> client: the peer id whose connection went; grace left
    Ping = 0x30,           // client -> server: answered by PONG with the same payload
    Pong = 0x31,           // server -> client
    DealRequest = 0x40,    // client -> server: deal the dice of this device's throw
    Deal = 0x41,           // server -> every device of the match: a deal, with the asker's id
    RevealRequest = 0x42,  // client -> server: the match is over: reveal the seed, deal no more
    Reveal = 0x43,         // server -> every device of the match: the seed, with the asker's id
    Move = 0x50,           // server -> client, then a close: resume on this relay instead
};

// Whether a client may send frames of this type (the server refuses the others).
bool SentByClient(FrameType type);
// DEAL_REQUEST and REVEAL_REQUEST: what a device asks of the relay's dealing.
bool IsDealingRequest(FrameType type);

struct RelayFrame {
    static constexpr std::size_t kHeaderBytes = 5;
    static constexpr std::size_t kMaxFrameBytes = 4096;
    static constexpr std::size_t kNonceBytes = 32;
    static constexpr std::size_t kIdBytes = 16;
    static constexpr std::size_t kConnectionDataBytes = 16;
    static constexpr std::size_t kMacBytes = 32;
    static constexpr std::size_t kBindPayloadBytes = kIdBytes + kConnectionDataBytes + kMacBytes;
    // A BIND may end with one more byte, the relay protocol version of the device: from
    // kResumableVersion on its seat is held when its connection is lost (SEAT, RESUME).
    static constexpr std::uint8_t kResumableVersion = 2;
    static constexpr std::size_t kSeatSecretBytes = 32;
    // RESUME: a BIND payload, the seat secret, and the number of deals seen (32-bit).
    static constexpr std::size_t kResumePayloadBytes = kBindPayloadBytes + kSeatSecretBytes + 4;

    FrameType type = FrameType::Data;
    std::uint32_t peer = 0;
    std::string_view payload;  // points into the parsed bytes

    // Any frame of a known type within the size limits; nullopt otherwise.
    static std::optional<RelayFrame> Parse(std::string_view bytes);
    // A frame a client may send (BIND and RESUME of the right sizes, a BIND with or without
    // its version byte, DATA, PING, and the two dealing requests, empty and addressed to 0);
    // nullopt otherwise.
    static std::optional<RelayFrame> ParseFromClient(std::string_view bytes);
};

// The encoded frame.
std::string BuildFrame(FrameType type, std::uint32_t peer, std::string_view payload = {});
// Writes the 5 header bytes at `header` (used to rewrite a frame's peer in place).
void WriteHeader(char* header, FrameType type, std::uint32_t peer);
// Unsigned 32-bit big-endian numbers inside payloads.
std::string Uint32Bytes(std::uint32_t value);
std::uint32_t ReadUint32(std::string_view fourBytes);

// The bytes a binding client signs: "bg-relay-bind" ‖ nonce ‖ id bytes ‖ connection data.
std::string BindMessage(std::string_view nonce, std::string_view idBytes,
                        std::string_view connectionData);

}  // namespace bg::protocol
