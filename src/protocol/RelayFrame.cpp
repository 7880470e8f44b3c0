/*
 * Converts relay frames between bytes and RelayFrame values. Parse checks the size and the type
 * before it reads the header, and ParseFromClient adds the rules on what a client may send.
 * BuildFrame writes, through WriteHeader, the same layout that Parse reads. Nothing is kept
 * between calls, and a parsed payload stays valid only while the parsed bytes do.
 */
#include "protocol/RelayFrame.h"

namespace bg::protocol {

namespace {

// A type must be listed here for Parse to accept it.
bool IsKnown(std::uint8_t type) {
    switch (static_cast<FrameType>(type)) {
        case FrameType::Challenge:
        case FrameType::Bind:
        case FrameType::Bound:
        case FrameType::Seat:
        case FrameType::Resume:
        case FrameType::Resumed:
        case FrameType::Data:
        case FrameType::Connected:
        case FrameType::Disconnected:
        case FrameType::Absent:
        case FrameType::Ping:
        case FrameType::Pong:
        case FrameType::DealRequest:
        case FrameType::Deal:
        case FrameType::RevealRequest:
        case FrameType::Reveal:
        case FrameType::Move:
            return true;
    }
    return false;
}

}  // namespace

bool SentByClient(FrameType type) {
    return type == FrameType::Bind || type == FrameType::Resume || type == FrameType::Data ||
           type == FrameType::Ping || IsDealingRequest(type);
}

bool IsDealingRequest(FrameType type) {
    return type == FrameType::DealRequest || type == FrameType::RevealRequest;
}

std::optional<RelayFrame> RelayFrame::Parse(std::string_view bytes) {
    if (bytes.size() < kHeaderBytes || bytes.size() > kMaxFrameBytes ||
        !IsKnown(static_cast<std::uint8_t>(bytes[0]))) {
        return std::nullopt;
    }
    RelayFrame frame;
    frame.type = static_cast<FrameType>(bytes[0]);
    // Big-endian, so 00 00 01 02 gives 258. The cast stops a byte of 0x80 or more from being
    // sign-extended over the bits already read.
    for (std::size_t i = 1; i < kHeaderBytes; ++i) {
        frame.peer = (frame.peer << 8) | static_cast<std::uint8_t>(bytes[i]);
    }
    frame.payload = bytes.substr(kHeaderBytes);
    return frame;
}

std::optional<RelayFrame> RelayFrame::ParseFromClient(std::string_view bytes) {
    auto frame = Parse(bytes);
    // BIND carries 16 + 16 + 32 = 64 bytes, or 65 with the version byte; RESUME carries 64 + 32 +
    // 4 = 100. Only sizes are checked here, not the MAC.
    if (!frame || !SentByClient(frame->type) ||
        (frame->type == FrameType::Bind && frame->payload.size() != kBindPayloadBytes &&
         frame->payload.size() != kBindPayloadBytes + 1) ||
        (frame->type == FrameType::Resume && frame->payload.size() != kResumePayloadBytes) ||
        (IsDealingRequest(frame->type) && (frame->peer != 0 || !frame->payload.empty()))) {
        return std::nullopt;
    }
    return frame;
}

// The caller provides at least 5 writable bytes.
void WriteHeader(char* header, FrameType type, std::uint32_t peer) {
    header[0] = static_cast<char>(type);
    for (std::size_t i = 0; i < 4; ++i) {
        header[4 - i] = static_cast<char>((peer >> (8 * i)) & 0xff);
    }
}

std::string Uint32Bytes(std::uint32_t value) {
    std::string bytes(4, '\0');
    for (std::size_t i = 0; i < 4; ++i) {
        bytes[3 - i] = static_cast<char>((value >> (8 * i)) & 0xff);
    }
    return bytes;
}

// Bytes past the fourth are ignored; a shorter view gives the number its bytes form, and an empty
// one gives 0.
std::uint32_t ReadUint32(std::string_view fourBytes) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4 && i < fourBytes.size(); ++i) {
        value = (value << 8) | static_cast<std::uint8_t>(fourBytes[i]);
    }
    return value;
}

// Callers must keep the payload within 4091 bytes, since Parse refuses frames above 4096.
std::string BuildFrame(FrameType type, std::uint32_t peer, std::string_view payload) {
    std::string frame(RelayFrame::kHeaderBytes, '\0');
    WriteHeader(frame.data(), type, peer);
    frame.append(payload);
    return frame;
}

// The parts are joined without lengths or separators, so signer and checker must use the same
// order.
std::string BindMessage(std::string_view nonce, std::string_view idBytes,
                        std::string_view connectionData) {
    std::string message = "bg-relay-bind";
    message.append(nonce).append(idBytes).append(connectionData);
    return message;
}

}  // namespace bg::protocol
