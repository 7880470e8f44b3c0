/*
 * Turns received bytes into protocol decisions and builds the bytes sent back. At the handshake,
 * UpgradeProblem checks the headers and AcceptValue derives the answer from the key. After that,
 * ReadClientHeader is given the unread bytes until it yields a frame or a refusal; once the
 * payload has arrived, Unmask decodes it with the mask from that header. No state is kept between
 * calls, so an incomplete header is parsed again from its first byte.
 */
#include "server/relay/WebSocketFrames.h"

#include "server/core/Crypto.h"

namespace bg::server::websocket {

namespace {

constexpr std::string_view kAcceptGuid = "258EAFA5-E914-47DA-95CA-C5AB0DC85B11";
constexpr std::size_t kKeyTextLength = 24;  // base64 of 16 bytes, with its "=="

std::uint8_t Byte(std::string_view bytes, std::size_t at) {
    return static_cast<std::uint8_t>(bytes[at]);
}

bool IsKnown(std::uint8_t opcode) {
    switch (static_cast<Opcode>(opcode)) {
        case Opcode::Continuation:
        case Opcode::Text:
        case Opcode::Binary:
        case Opcode::Close:
        case Opcode::Ping:
        case Opcode::Pong:
            return true;
    }
    return false;
}

HeaderRead Refuse(std::uint16_t code) {
    HeaderRead read;
    read.status = HeaderRead::Status::Refused;
    read.closeCode = code;
    return read;
}

bool IsBase64Char(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
           c == '/';
}

}  // namespace

// A Frame result speaks for the header alone: the payload may still be on its way, so headerBytes
// + payloadBytes has to be compared with what has been received.
HeaderRead ReadClientHeader(std::string_view bytes, std::size_t maxPayloadBytes) {
    if (bytes.size() < 2) {
        return {};
    }
    const std::uint8_t first = Byte(bytes, 0);
    const std::uint8_t second = Byte(bytes, 1);
    ClientFrame frame;
    frame.fin = (first & 0x80) != 0;
    const std::uint8_t opcode = first & 0x0f;
    if ((first & 0x70) != 0 || !IsKnown(opcode) || (second & 0x80) == 0) {
        return Refuse(kProtocolError);
    }
    frame.opcode = static_cast<Opcode>(opcode);
    const bool control = (opcode & 0x08) != 0;
    // The seven length bits hold 0 to 125 directly; 126 and 127 announce a big-endian length of 2
    // or 8 bytes. A second byte FE followed by 01 00 gives 126, then 0x0100 = 256, and moves `at`
    // to 4.
    std::uint64_t length = second & 0x7f;
    std::size_t at = 2;
    if (length == 126 || length == 127) {
        const std::size_t lengthBytes = length == 126 ? 2 : 8;
        if (bytes.size() < at + lengthBytes) {
            return {};
        }
        length = 0;
        for (std::size_t i = 0; i < lengthBytes; ++i) {
            length = (length << 8) | Byte(bytes, at + i);
        }
        at += lengthBytes;
    }
    if (control && (!frame.fin || length > kMaxControlPayloadBytes)) {
        return Refuse(kProtocolError);
    }
    // Compared in 64 bits and before the mask is needed: an oversize frame is refused without
    // waiting for more of it, and the later narrowing to size_t can't lose bits.
    if (length > maxPayloadBytes) {
        return Refuse(kTooBig);
    }
    if (bytes.size() < at + 4) {
        return {};
    }
    for (std::size_t i = 0; i < 4; ++i) {
        frame.mask[i] = Byte(bytes, at + i);
    }
    frame.headerBytes = at + 4;
    frame.payloadBytes = static_cast<std::size_t>(length);
    HeaderRead read;
    read.status = HeaderRead::Status::Frame;
    read.frame = frame;
    return read;
}

// The mask is counted from payload[0], so a payload handled in pieces must be split at multiples
// of 4.
void Unmask(char* payload, std::size_t size, const std::array<std::uint8_t, 4>& mask) {
    for (std::size_t i = 0; i < size; ++i) {
        payload[i] = static_cast<char>(static_cast<std::uint8_t>(payload[i]) ^ mask[i & 3]);
    }
}

void AppendServerHeader(std::string& out, Opcode opcode, std::size_t payloadBytes) {
    out.push_back(static_cast<char>(0x80 | static_cast<std::uint8_t>(opcode)));
    if (payloadBytes < 126) {
        out.push_back(static_cast<char>(payloadBytes));
        return;
    }
    // 300 bytes are written as 7E 01 2C.
    out.push_back(static_cast<char>(126));
    out.push_back(static_cast<char>((payloadBytes >> 8) & 0xff));
    out.push_back(static_cast<char>(payloadBytes & 0xff));
}

std::string ClosePayload(std::uint16_t code, std::string_view reason) {
    std::string payload;
    payload.push_back(static_cast<char>(code >> 8));
    payload.push_back(static_cast<char>(code & 0xff));
    payload.append(reason.substr(0, kMaxControlPayloadBytes - 2));
    return payload;
}

std::uint16_t CloseCodeOf(std::string_view payload) {
    if (payload.size() < 2) {
        return 1005;
    }
    return static_cast<std::uint16_t>((Byte(payload, 0) << 8) | Byte(payload, 1));
}

std::optional<std::string> UpgradeProblem(std::string_view version, std::string_view key) {
    if (version != "13") {
        return "a WebSocket upgrade needs Sec-WebSocket-Version 13";
    }
    // The size test comes first because substr(22) throws on a key shorter than that. 16 bytes are
    // 128 bits, which take 22 characters of 6 bits, then two of padding.
    bool keyShape = key.size() == kKeyTextLength && key.substr(22) == "==";
    for (std::size_t i = 0; keyShape && i < 22; ++i) {
        keyShape = IsBase64Char(key[i]);
    }
    if (!keyShape) {
        return "a WebSocket upgrade needs a Sec-WebSocket-Key of 16 bytes in base64";
    }
    return std::nullopt;
}

std::string AcceptValue(std::string_view key) {
    std::string text(key);
    text.append(kAcceptGuid);
    return crypto::Base64(crypto::Sha1(text));
}

}  // namespace bg::server::websocket
