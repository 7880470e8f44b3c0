/*
 * Converts between the relay's binary frames and their fields, and builds the byte string that a
 * BIND's MAC covers.
 */
#include "server/relay/RelayFrame.h"

namespace bg::server {

std::optional<RelayFrame> RelayFrame::ParseFromClient(std::string_view bytes) {
    if (bytes.size() < kHeaderBytes || bytes.size() > kMaxFrameBytes) {
        return std::nullopt;
    }
    RelayFrame frame;
    const auto type = static_cast<std::uint8_t>(bytes[0]);
    if (type != static_cast<std::uint8_t>(FrameType::Bind) &&
        type != static_cast<std::uint8_t>(FrameType::Data) &&
        type != static_cast<std::uint8_t>(FrameType::Ping)) {
        return std::nullopt;
    }
    frame.type = static_cast<FrameType>(type);
    frame.peer = 0;
    for (std::size_t i = 1; i < kHeaderBytes; ++i) {
        // Without the cast, a byte of 0x80 or more could sign-extend and overwrite the bytes
        // already gathered. 00 00 01 02 gives 258.
        frame.peer = (frame.peer << 8) | static_cast<std::uint8_t>(bytes[i]);
    }
    frame.payload = bytes.substr(kHeaderBytes);
    // Exactly 16 + 16 + 32 = 64 bytes.
    if (frame.type == FrameType::Bind && frame.payload.size() != kBindPayloadBytes) {
        return std::nullopt;
    }
    return frame;
}

std::string RelayFrame::Build(FrameType type, std::uint32_t peer, std::string_view payload) {
    std::string frame(kHeaderBytes, '\0');
    frame[0] = static_cast<char>(type);
    SetPeer(frame, peer);
    frame.append(payload);
    return frame;
}

void RelayFrame::SetPeer(std::string& frame, std::uint32_t peer) {
    // Writes the lowest byte to frame[4] and the highest to frame[1]; the frame must already hold
    // its header.
    for (std::size_t i = 0; i < 4; ++i) {
        frame[4 - i] = static_cast<char>((peer >> (8 * i)) & 0xff);
    }
}

// The parts have no separators, so their fixed lengths are what keeps the boundaries unambiguous.
std::string BindMessage(std::string_view nonce, std::string_view idBytes,
                        std::string_view connectionData) {
    std::string message = "bg-relay-bind";
    message.append(nonce).append(idBytes).append(connectionData);
    return message;
}

}  // namespace bg::server
