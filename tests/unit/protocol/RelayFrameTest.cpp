// The relay frame both sides speak: the exact header bytes, and parsing that refuses
// whatever is short, oversize, unknown or not for the server.
#include <gtest/gtest.h>

#include "protocol/RelayFrame.h"

namespace bg::protocol {
namespace {

// Builds relay frames and checks both their exact bytes and what the two parsers accept. A frame
// is one type byte, four bytes of peer number with the highest first, and then the payload. Parse
// takes any well-formed frame, while ParseFromClient also applies the limits for what a client may
// send, so every row it accepts is one that Parse accepts too.
TEST(RelayFrameTest, EncodesTheHeaderBigEndianAndParsesItBack) {
    const std::string bytes = BuildFrame(FrameType::Data, 0x01020304u, "hi");
    // One type byte, four peer bytes and two of payload make 7.
    EXPECT_EQ(bytes, std::string("\x10\x01\x02\x03\x04hi", 7));
    const auto frame = RelayFrame::Parse(bytes);
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->type, FrameType::Data);
    EXPECT_EQ(frame->peer, 0x01020304u);
    EXPECT_EQ(frame->payload, "hi");

    std::string rewritten = bytes;
    // Only the five header bytes are overwritten in place; the payload behind them stays as it
    // was.
    WriteHeader(rewritten.data(), FrameType::Data, 0xfffffffeu);
    EXPECT_EQ(rewritten, std::string("\x10\xff\xff\xff\xfehi", 7));
}

TEST(RelayFrameTest, ParsesOnlyWhatTheReceiverMayGet) {
    // A 64 byte payload is the shortest Bind a client may send. One more byte, the version, is
    // accepted; 63 and 66 bytes are not.
    const std::string bind = BuildFrame(FrameType::Bind, 0, std::string(64, 'b'));
    // The size limit counts the header: 5 + 4091 = 4096 passes and 5 + 4092 = 4097 does not. Wrong
    // payload lengths for a known type fail only ParseFromClient, whereas a short header, an
    // unknown type or an oversize frame fails both. Literals with zero bytes carry their length,
    // as they would otherwise end at the first zero.
    const struct {
        const char* what;
        std::string bytes;
        bool anyFrame;
        bool fromClient;
    } cases[] = {
        {"data", BuildFrame(FrameType::Data, 0x01020304, "hi"), true, true},
        {"empty data", BuildFrame(FrameType::Data, 0), true, true},
        {"ping", BuildFrame(FrameType::Ping, 0, "x"), true, true},
        {"bind", bind, true, true},
        {"bind too short", bind.substr(0, bind.size() - 1), true, false},
        {"bind with its version", bind + '\2', true, true},
        {"bind too long", bind + "\2\2", true, false},
        {"resume", BuildFrame(FrameType::Resume, 0, std::string(100, 'r')), true, true},
        {"resume too short", BuildFrame(FrameType::Resume, 0, std::string(99, 'r')), true, false},
        {"seat secret", BuildFrame(FrameType::Seat, 1, std::string(32, 's')), true, false},
        {"absent", BuildFrame(FrameType::Absent, 1, std::string(4, '\0')), true, false},
        {"move", BuildFrame(FrameType::Move, 0, "127.0.0.1:7351"), true, false},
        {"short header", std::string("\x10\x00\x00", 3), false, false},
        {"server-only type", BuildFrame(FrameType::Bound, 0), true, false},
        {"deal request", BuildFrame(FrameType::DealRequest, 0), true, true},
        {"reveal request", BuildFrame(FrameType::RevealRequest, 0), true, true},
        {"deal request with a payload", BuildFrame(FrameType::DealRequest, 0, "x"), true, false},
        {"reveal request to a peer", BuildFrame(FrameType::RevealRequest, 1), true, false},
        {"deal", BuildFrame(FrameType::Deal, 0, std::string(6, '\1')), true, false},
        {"unknown type", std::string("\x7f\0\0\0\0", 5), false, false},
        {"4096 bytes", BuildFrame(FrameType::Data, 0, std::string(4091, 'x')), true, true},
        {"4097 bytes", BuildFrame(FrameType::Data, 0, std::string(4092, 'x')), false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RelayFrame::Parse(c.bytes).has_value(), c.anyFrame) << c.what;
        EXPECT_EQ(RelayFrame::ParseFromClient(c.bytes).has_value(), c.fromClient) << c.what;
    }
}

}  // namespace
}  // namespace bg::protocol
