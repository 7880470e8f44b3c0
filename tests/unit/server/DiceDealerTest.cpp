// The relay's dealer on the worked example of docs/service-api.md: its commitment and its
// first deals.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "server/core/Crypto.h"
#include "server/relay/DiceDealer.h"

namespace bg::server {
namespace {

TEST(DiceDealerTest, DealsTheDocumentedExample) {
    std::string seed;
    for (int i = 0; i < 32; ++i) {
        seed.push_back(static_cast<char>(i));
    }
    DiceDealer dealer(seed);
    EXPECT_EQ(crypto::Hex(dealer.Commitment()),
              "630dcd2966c4336691125448bbb25b4ff412a49c732db2c8abc1b8581bd710dd");
    // Deal 9's first byte, 0xfc, is skipped.
    const std::map<std::uint32_t, std::array<int, 2>> documented = {
        {1, {2, 6}}, {2, {6, 1}}, {3, {4, 6}}, {4, {1, 6}}, {5, {2, 3}}, {9, {5, 5}}};
    for (std::uint32_t n = 1; n <= 9; ++n) {
        const auto deal = dealer.Deal(n);
        EXPECT_EQ(deal.number, n);
        if (const auto it = documented.find(n); it != documented.end()) {
            EXPECT_EQ(deal.dice, it->second) << "deal " << n;
        }
    }
    EXPECT_EQ(dealer.Seed(), seed);
}

}  // namespace
}  // namespace bg::server
