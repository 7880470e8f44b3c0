// The deal both sides compute: the DEAL payload's bytes, and the dice read from the blocks of
// the seed's HMAC, skipping the bytes that would favour a face.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "protocol/DiceDeal.h"

namespace bg::protocol {
namespace {

TEST(DiceDealTest, PayloadIsTheNumberBigEndianThenTheDice) {
    const Deal deal{0x01020304u, {6, 1}};
    EXPECT_EQ(DealPayload(deal), std::string("\x01\x02\x03\x04\x06\x01", 6));
    EXPECT_EQ(ParseDealPayload(DealPayload(deal)), deal);
    for (const std::string& bad :
         {std::string("\0\0\0\1\1", 5), std::string("\0\0\0\1\1\1\1", 7),
          std::string("\0\0\0\1\0\1", 6), std::string("\0\0\0\1\1\7", 6)}) {
        EXPECT_FALSE(ParseDealPayload(bad));
    }
}

// A stand-in for the HMAC: hands out the given blocks in turn and records what it was asked.
struct ScriptedHmac {
    std::vector<std::string> blocks;
    std::vector<std::string> asked;
    std::string operator()(std::string_view message) {
        asked.emplace_back(message);
        return blocks.at(asked.size() - 1);
    }
};

TEST(DiceDealTest, BytesFrom252OnAreSkippedAndTheNextBlockFollows) {
    // 252..255 are skipped; 251 = 6 x 41 + 5 is a six, 6 is a one.
    ScriptedHmac hmac{
        {std::string(31, '\xfc') + "\xfb", std::string("\xff\x06") + std::string(30, '\0')}, {}};
    EXPECT_EQ(DealDice(7, std::ref(hmac)), (std::array<int, 2>{6, 1}));
    ASSERT_EQ(hmac.asked.size(), 2u);
    EXPECT_EQ(hmac.asked[0], DealBlockMessage(7, 0));
    EXPECT_EQ(hmac.asked[1], DealBlockMessage(7, 1));
    EXPECT_EQ(DealBlockMessage(7, 1), std::string("bg-deal\0\0\0\x07\0\0\0\x01", 15));
}

}  // namespace
}  // namespace bg::protocol
