// The parts that read untrusted input: lobby filters, typed codes, and the rate limiter
// that guards them.
#include <gtest/gtest.h>

#include "server/core/Crypto.h"
#include "server/core/RateLimiter.h"
#include "server/store/LobbyFilter.h"

namespace bg::server {
namespace {

TEST(LobbyFilterTest, ComparesNumbersTextsAndFlags) {
    Lobby lobby;
    lobby.name = "Match";
    lobby.maxPlayers = 4;
    // One player in a lobby for four leaves the three free slots that the availableSlots case
    // expects.
    lobby.players = {{"a", 0}};
    lobby.isLocked = true;
    // Each entry is a key with its value, its visibility and an index slot. Filters name the slot,
    // such as N1, not the key "v".
    lobby.data = {{"v", {"1.10", Visibility::Public, "N1"}},
                  {"r", {"7", Visibility::Public, "N2"}},
                  {"m", {"east", Visibility::Public, "S1"}},
                  {"j", {"secret", Visibility::Member, "S3"}}};
    using Op = LobbyFilter::Op;
    // Each row is a filter and whether it must match the lobby above. The N1 rows tell texts from
    // numbers: 1.10 and 1.1 would be equal as numbers. In the N2 rows 7 is below 10, though "7"
    // sorts after "10" as text.
    const struct {
        LobbyFilter filter;
        bool matches;
    } cases[] = {
        {{"N1", Op::Eq, "1.10"}, true},
        {{"N1", Op::Eq, "1.1"}, false},  // versions compare as texts
        {{"N1", Op::Gt, "1.05"}, true},
        {{"N2", Op::Lt, "10"}, true},  // numbers, not bytes
        {{"N2", Op::Ge, "abc"}, false},
        {{"S1", Op::Lt, "west"}, true},
        {{"S2", Op::Eq, "east"}, false},  // no entry in that slot
        {{"availableSlots", Op::Eq, "3"}, true},
        {{"maxPlayers", Op::Gt, "4"}, false},
        {{"isLocked", Op::Eq, "1"}, true},
        {{"isLocked", Op::Eq, "false"}, false},
        {{"isLocked", Op::Ne, "0"}, true},
        {{"name", Op::Eq, "Match"}, true},
        {{"S3", Op::Eq, "secret"}, false},  // a members-only entry is never indexed
        {{"S3", Op::Ge, ""}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.filter.Matches(lobby), c.matches) << c.filter.field << " " << c.filter.value;
    }
}

TEST(CodeTest, CodesUseTheKeypadAlphabetInAnyCase) {
    // The codes are random, so 1,200 characters are drawn to make a stray one likely to show.
    for (int i = 0; i < 200; ++i) {
        for (char c : crypto::RandomCode(6)) {
            ASSERT_NE(crypto::kCodeAlphabet.find(c), std::string_view::npos);
        }
    }
    // Lower case is accepted and returned as upper case; a wrong length or a character outside the
    // alphabet gives no code.
    EXPECT_EQ(crypto::NormalizeCode("k7px2q", 6), "K7PX2Q");
    EXPECT_FALSE(crypto::NormalizeCode("K7PX2", 6));
    EXPECT_FALSE(crypto::NormalizeCode("K7PX2O", 6));  // O is a look-alike
    EXPECT_FALSE(crypto::NormalizeCode("K7PX2l", 6));
    // 32 bytes are 256 bits; at 6 bits a character that takes 43 characters without padding.
    EXPECT_EQ(crypto::Base64Url(crypto::RandomBytes(32)).size(), 43u);
    // HMAC-SHA256 test vector (RFC 4231, case 2).
    EXPECT_EQ(crypto::Hex(crypto::HmacSha256("Jefe", "what do ya want for nothing?")),
              "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");
}

TEST(RateLimiterTest, RefillsOverAMinuteOnTheGivenClock) {
    // Two requests a minute refill one every 30 seconds. Take returns 0 when it grants the request
    // and otherwise the seconds to wait, so the third request at time 0 gets 30.
    RateLimiter limiter(2);
    EXPECT_EQ(limiter.Take("a", 0), 0);
    EXPECT_EQ(limiter.Take("a", 0), 0);
    EXPECT_EQ(limiter.Take("a", 0), 30);
    // Each key has its own allowance, so "b" is not held back by "a".
    EXPECT_EQ(limiter.Take("b", 0), 0);
    // After 30,000 ms exactly one request has been refilled, so the next one is refused again.
    EXPECT_EQ(limiter.Take("a", 30000), 0);
    EXPECT_GT(limiter.Take("a", 30000), 0);
}

}  // namespace
}  // namespace bg::server
