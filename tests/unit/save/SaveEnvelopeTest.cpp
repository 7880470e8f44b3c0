// The sealed document: every payload comes back byte for byte, and every damage a file can
// suffer (cut short at any byte, any one bit flipped, bytes added, another format, not ours)
// is refused with what is wrong.
#include <gtest/gtest.h>

#include <string>

#include "game/save/Crc32.h"
#include "game/save/SaveEnvelope.h"

namespace bg {
namespace {

// Seals payloads into documents, damages them in set ways and checks that opening them gives
// either the same payload or a named problem. The loops over every length and every bit show that
// no damage of those kinds gets through, and the table at the end ties single kinds of damage to
// the words reported for them. This payload ends in a newline and holds a letter outside ASCII, so
// sizes have to be counted in bytes.
const std::string kPayload = "backgammon-match 1\ntype 0\nside 0 person normal Zoë\nend\n";

TEST(Crc32Test, MatchesTheKnownCheckValue) {
    EXPECT_EQ(Crc32("123456789"), 0xCBF43926u);  // the standard check value of CRC-32
    EXPECT_EQ(Crc32(""), 0u);
}

TEST(SaveEnvelopeTest, EveryPayloadComesBackByteForByte) {
    // The string with a zero byte needs its length of 5, or it would end after the "a".
    for (const std::string& payload : {std::string(), kPayload, std::string("no final newline"),
                                       std::string("a\0b\r\n", 5), std::string(100000, 'x')}) {
        const OpenedEnvelope opened = SaveEnvelope::Open(SaveEnvelope::Seal(payload));
        ASSERT_TRUE(opened.ok) << opened.problem;
        EXPECT_EQ(opened.payload, payload);
    }
}

TEST(SaveEnvelopeTest, ADocumentCutShortAtAnyByteIsRefused) {
    const std::string sealed = SaveEnvelope::Seal(kPayload);
    // Stops one short of the full size, since the whole document is valid.
    for (std::size_t size = 0; size < sealed.size(); ++size) {
        const OpenedEnvelope opened = SaveEnvelope::Open(sealed.substr(0, size));
        EXPECT_FALSE(opened.ok) << "cut at " << size;
        EXPECT_FALSE(opened.problem.empty());
    }
}

TEST(SaveEnvelopeTest, AnyOneBitFlippedIsRefused) {
    const std::string sealed = SaveEnvelope::Seal(kPayload);
    for (std::size_t at = 0; at < sealed.size(); ++at) {
        for (int bit = 0; bit < 8; ++bit) {
            std::string damaged = sealed;
            // Flips one bit and leaves the rest. Bit 5 turns an "a" of the header into "A", so a
            // reader that ignored case would fail here.
            damaged[at] = static_cast<char>(damaged[at] ^ (1 << bit));
            EXPECT_FALSE(SaveEnvelope::Open(damaged).ok) << "byte " << at << " bit " << bit;
        }
    }
}

TEST(SaveEnvelopeTest, EachDamageIsNamed) {
    const std::string sealed = SaveEnvelope::Seal(kPayload);
    // sizeof counts the closing zero, so it gives 16 for the 15 letters and the search starts just
    // behind the first space, at the version. The space it finds follows the version, so rest can
    // be put behind another one.
    const std::string rest = sealed.substr(sealed.find(' ', sizeof "backgammon-save"));
    struct Case {
        const char* what;
        std::string text;
        const char* problem;
    };
    // The changed payload keeps its length, so the size check cannot catch it and the checksum
    // must. The header without a checksum does state the right length, 10, for its payload.
    const Case cases[] = {
        {"an empty file", "", "empty"},
        {"someone else's file", "PNG\r\n", "not a saved game"},
        {"a newer format", "backgammon-save 2" + rest, "saved in format 2, this game reads 1"},
        {"a version that is no number", "backgammon-save x" + rest, "header is damaged"},
        {"a header without its checksum", "backgammon-save 1 10\n0123456789", "header is damaged"},
        {"a header alone", "backgammon-save 1 0 00000000", "header is damaged"},
        {"a cut payload", sealed.substr(0, sealed.size() - 4), "cut short: "},
        {"bytes added", sealed + "more", "4 bytes more than were saved"},
        {"a changed payload", sealed.substr(0, sealed.size() - 2) + "X\n", "checksum"},
        {"line ends turned into CR LF",
         [&] {
             // The header line ends in a newline too, so it gains a CR, and the header is reported
             // before the payload's extra bytes are.
             std::string text;
             for (const char c : sealed) {
                 text += c == '\n' ? std::string("\r\n") : std::string(1, c);
             }
             return text;
         }(),
         "header is damaged"},
    };
    for (const Case& c : cases) {
        const OpenedEnvelope opened = SaveEnvelope::Open(c.text);
        EXPECT_FALSE(opened.ok) << c.what;
        EXPECT_NE(opened.problem.find(c.problem), std::string::npos)
            << c.what << ": " << opened.problem;
    }
}

}  // namespace
}  // namespace bg
