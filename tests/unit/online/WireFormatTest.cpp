// The byte formats the online layer puts on the wire: fixed texts in payloads, base64
// and the HMAC that binds a relay connection.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "online/Base64.h"
#include "online/FastBufferReader.h"
#include "online/FastBufferWriter.h"
#include "online/FixedString64Bytes.h"
#include "online/Sha256.h"

namespace bg {
namespace {

std::string Hex(const Sha256::Digest& digest) {
    static const char* kDigits = "0123456789abcdef";
    std::string out;
    for (auto byte : digest) {
        // High half first: the byte 0xe3 gives 'e' and then '3'.
        out += kDigits[byte >> 4];
        out += kDigits[byte & 15];
    }
    return out;
}

std::string Repeat(const std::string& piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) {
        out += piece;
    }
    return out;
}

TEST(FixedString64Bytes, KeepsWholeCharactersWithinSixtyOneBytes) {
    struct Case {
        std::string text;
        std::string expected;
    };
    // The limit counts bytes, not letters, and a character that would cross it is dropped whole:
    // the 31st two-byte letter would end at byte 62, so 30 letters and 60 bytes remain.
    const Case cases[] = {
        {"", ""},
        {"Anna", "Anna"},
        {std::string(61, 'a'), std::string(61, 'a')},
        {std::string(62, 'a'), std::string(61, 'a')},
        {Repeat("\xc3\xa9", 31), Repeat("\xc3\xa9", 30)},                  // 62 bytes -> 30 letters
        {Repeat("\xe2\x82\xac", 21), Repeat("\xe2\x82\xac", 20)},          // 63 bytes -> 60
        {Repeat("\xf0\x9f\x98\x80", 16), Repeat("\xf0\x9f\x98\x80", 15)},  // 64 bytes -> 60
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FixedString64Bytes(c.text).Value(), c.expected) << c.text.size();
    }
}

TEST(FastBuffer, TextRoundTripsAndBadPayloadsThrow) {
    FastBufferWriter writer(1100);
    // The cut to 30 letters happens when the fixed string is built, so the reader gets back the
    // shortened text.
    writer.WriteValueSafe(FixedString64Bytes(Repeat("\xc3\xa9", 31)));
    FastBufferReader reader(writer.Bytes());
    FixedString64Bytes read;
    reader.ReadValueSafe(read);
    EXPECT_EQ(read.Value(), Repeat("\xc3\xa9", 30));

    // No length at all, half a length, 5 bytes announced with only 2 present, and 80 announced and
    // present but over the 61 allowed. The sizes are passed explicitly because of the zero bytes,
    // and the literal is split so that "ab" is not read as part of the hex escape.
    const std::string badPayloads[] = {"", std::string("\x05", 1),
                                       std::string("\x05\x00"
                                                   "ab",
                                                   4),
                                       std::string("\x50\x00", 2) + std::string(80, 'x')};
    for (const auto& bad : badPayloads) {
        FastBufferReader badReader(bad);
        FixedString64Bytes value;
        EXPECT_THROW(badReader.ReadValueSafe(value), std::out_of_range);
    }
}

TEST(FastBuffer, WriterNeverGrowsPastItsCapacity) {
    FastBufferWriter writer(10);
    // Nine letters and the two-byte length need 11 bytes, one more than the capacity.
    EXPECT_THROW(writer.WriteValueSafe(FixedString64Bytes("123456789")), std::length_error);
    // The room is checked before anything is written, so a refused value leaves no stray length
    // behind.
    EXPECT_TRUE(writer.Bytes().empty());
}

TEST(Base64, RoundTripsAndRejectsBadText) {
    // One leftover byte takes two '=' and two take one: "f" is 011001 10, filled up with zeros to
    // 25 and 32, "Zg".
    const std::pair<std::string, std::string> cases[] = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foobar", "Zm9vYmFy"}};
    for (const auto& [plain, encoded] : cases) {
        EXPECT_EQ(Base64::Encode(plain), encoded);
        EXPECT_EQ(Base64::Decode(encoded), plain);
    }
    // A length that is not a multiple of four, a single letter with too few bits for a byte, a
    // character outside the alphabet, and padding at the front.
    for (const char* bad : {"Zg=", "Z===", "Zm9v!A==", "=Zm9"}) {
        EXPECT_FALSE(Base64::Decode(bad)) << bad;
    }
}

TEST(Sha256, MatchesPublishedVectors) {
    EXPECT_EQ(Hex(Sha256::Hash("")),
              "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(Hex(Sha256::Hash("abc")),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // A million bytes are exactly 15625 blocks of 64, so the padding takes a block of its own.
    EXPECT_EQ(Hex(Sha256::Hash(std::string(1000000, 'a'))),
              "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
    // RFC 4231 test cases 1 and 2.
    EXPECT_EQ(Hex(Sha256::Hmac(std::string(20, '\x0b'), "Hi There")),
              "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7");
    EXPECT_EQ(Hex(Sha256::Hmac("Jefe", "what do ya want for nothing?")),
              "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");
}

}  // namespace
}  // namespace bg
