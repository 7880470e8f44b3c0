// The relay's own WebSocket framing: what it accepts from clients, what it refuses with
// which close code, and the bytes it writes.
#include <gtest/gtest.h>

#include "server/relay/WebSocketFrames.h"

namespace bg::server::websocket {
namespace {

// A client frame header with the zero mask: first byte, then the length fields.
std::string Header(std::uint8_t first, std::uint64_t length) {
    // Builds only the header, without a payload. The second byte holds the mask bit 0x80 and a
    // length up to 125; 126 announces two length bytes and 127 announces eight, highest byte
    // first. A length of 4096 gives 0xfe, 0x10, 0x00.
    std::string h(1, static_cast<char>(first));
    if (length < 126) {
        h += static_cast<char>(0x80 | length);
    } else if (length <= 0xffff) {
        h += static_cast<char>(0x80 | 126);
        h += static_cast<char>(length >> 8);
        h += static_cast<char>(length & 0xff);
    } else {
        h += static_cast<char>(0x80 | 127);
        for (int shift = 56; shift >= 0; shift -= 8) {
            h += static_cast<char>((length >> shift) & 0xff);
        }
    }
    // Four zero bytes as the mask leave a payload unchanged. They are counted explicitly because a
    // C string would end at the first zero.
    return h + std::string(4, '\0');
}

TEST(WebSocketFramesTest, ClientHeadersAreReadOrRefusedWithTheRightCode) {
    using S = HeaderRead::Status;
    // Each row is a header and the expected answer. The close code is 0 unless the header is
    // refused, and the payload size counts only for an accepted frame.
    const struct {
        const char* what;
        std::string bytes;
        S status;
        std::uint16_t code;
        std::size_t payload;
    } cases[] = {
        {"binary", Header(0x82, 5), S::Frame, 0, 5},
        {"16-bit length", Header(0x82, 4096), S::Frame, 0, 4096},
        {"continuation without FIN", Header(0x00, 10), S::Frame, 0, 10},
        {"one byte", std::string("\x82", 1), S::NeedMore, 0, 0},
        {"length cut short", Header(0x82, 300).substr(0, 3), S::NeedMore, 0, 0},
        {"mask cut short", Header(0x82, 5).substr(0, 4), S::NeedMore, 0, 0},
        {"unmasked", std::string("\x82\x05", 2), S::Refused, kProtocolError, 0},
        {"reserved bit", Header(0xc2, 5), S::Refused, kProtocolError, 0},
        {"unknown opcode", Header(0x83, 5), S::Refused, kProtocolError, 0},
        {"fragmented ping", Header(0x09, 1), S::Refused, kProtocolError, 0},
        {"oversize ping", Header(0x89, 126), S::Refused, kProtocolError, 0},
        {"message over 4 KiB", Header(0x82, 4097), S::Refused, kTooBig, 0},
        {"64-bit length", Header(0x82, 1ull << 40), S::Refused, kTooBig, 0},
    };
    for (const auto& c : cases) {
        // The limit of 4096 is inclusive: 4096 passes and 4097 is refused. Only header bytes are
        // given, so a frame must be judged before its payload arrives.
        const HeaderRead read = ReadClientHeader(c.bytes, 4096);
        EXPECT_EQ(read.status, c.status) << c.what;
        EXPECT_EQ(read.closeCode, c.code) << c.what;
        // The input is nothing but the header, so its whole size must be reported: 6 bytes for a
        // payload of 5, and 8 for one of 4096.
        if (c.status == S::Frame) {
            EXPECT_EQ(read.frame.payloadBytes, c.payload) << c.what;
            EXPECT_EQ(read.frame.headerBytes, c.bytes.size()) << c.what;
        }
    }
}

TEST(WebSocketFramesTest, PayloadsUnmaskAndServerFramesAreUnmasked) {
    std::string payload = "\x23\x03\x0c\x10";
    // Each byte is XORed with the mask byte at its place: 0x23 with 0x4b gives 0x68, "h", and 0x03
    // with 0x66 gives 0x65, "e".
    Unmask(payload.data(), payload.size(), {0x4b, 0x66, 0x60, 0x60});
    EXPECT_EQ(payload, "help");

    std::string out;
    // 125 is the longest length that fits the second byte. 0x7d has no mask bit, since a server
    // must not mask its frames.
    AppendServerHeader(out, Opcode::Binary, 125);
    EXPECT_EQ(out, std::string("\x82\x7d", 2));
    out.clear();
    // 4096 needs the two-byte form: 0x7e, then 0x10 and 0x00. The explicit size of 4 keeps that
    // final zero in the expected string.
    AppendServerHeader(out, Opcode::Close, 4096);
    EXPECT_EQ(out, std::string("\x88\x7e\x10\x00", 4));
    EXPECT_EQ(CloseCodeOf(ClosePayload(4008, "timeout")), 4008);
    // An empty payload carries no code, which is reported as 1005.
    EXPECT_EQ(CloseCodeOf(""), 1005);
    // A control frame holds at most 125 bytes: 2 for the code and 123 of the 200 bytes of reason.
    EXPECT_EQ(ClosePayload(1000, std::string(200, 'r')).size(), 125u);
}

TEST(WebSocketFramesTest, TheHandshakeNeedsVersion13AndAProperKey) {
    // The example of RFC 6455, section 1.3.
    EXPECT_EQ(AcceptValue("dGhlIHNhbXBsZSBub25jZQ=="), "s3pPLMBiTxaQ9kYGzzhZRbK+xOo=");
    // An empty result means that the handshake is accepted. The refusals below cover a missing or
    // different version, an empty key, a key without its padding and one with a character outside
    // Base64.
    EXPECT_FALSE(UpgradeProblem("13", "dGhlIHNhbXBsZSBub25jZQ=="));
    EXPECT_TRUE(UpgradeProblem("", "dGhlIHNhbXBsZSBub25jZQ=="));
    EXPECT_TRUE(UpgradeProblem("8", "dGhlIHNhbXBsZSBub25jZQ=="));
    EXPECT_TRUE(UpgradeProblem("13", ""));
    EXPECT_TRUE(UpgradeProblem("13", "dGhlIHNhbXBsZSBub25jZQ"));
    EXPECT_TRUE(UpgradeProblem("13", "dGhlIHNhbXBsZSBub2*jZQ=="));
}

}  // namespace
}  // namespace bg::server::websocket
