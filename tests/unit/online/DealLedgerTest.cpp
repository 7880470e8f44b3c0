// What a device keeps of the relay's dealing: which deal the other device's throw may carry,
// which is this device's own, and the check of every deal against the revealed seed, on the
// worked example of docs/service-api.md.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "online/DealLedger.h"
#include "online/Sha256.h"

namespace bg {
namespace {

using Dice = DealLedger::Dice;

std::string Bytes(const Sha256::Digest& digest) {
    return std::string(reinterpret_cast<const char*>(digest.data()), digest.size());
}

// The example's seed (bytes 0 to 31) and its first deals.
std::string ExampleSeed() {
    std::string seed;
    for (int i = 0; i < 32; ++i) {
        seed.push_back(static_cast<char>(i));
    }
    return seed;
}
const std::vector<protocol::Deal> kExampleDeals = {
    {1, {2, 6}}, {2, {6, 1}}, {3, {4, 6}}, {4, {1, 6}}, {5, {2, 3}}};

constexpr std::uint32_t kHost = 0;
constexpr std::uint32_t kClient = 1;

// The ledger's check holds when `failure` is empty, else fails with an answer that has
// `failure` in it.
void ExpectCheck(const DealLedger& ledger, const char* failure) {
    const auto answer = ledger.Check();
    if (*failure == '\0') {
        EXPECT_FALSE(answer) << *answer;
    } else {
        ASSERT_TRUE(answer);
        EXPECT_NE(answer->find(failure), std::string::npos) << *answer;
    }
}

TEST(DealLedgerTest, OnlyTheOthersFirstDealAfterThisDevicesThrowCounts) {
    DealLedger ledger;  // the host's
    ledger.Begin(kHost, Bytes(Sha256::Hash(ExampleSeed())));
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(ledger.Record(kClient, kExampleDeals[i]));
    }
    EXPECT_EQ(ledger.TakeOtherFirstDeal(), (Dice{2, 6}));
    EXPECT_FALSE(ledger.TakeOtherFirstDeal());  // its next throw needs a deal of its own

    // This device's own deal is handed out only when it asked, and never counts for the other.
    EXPECT_FALSE(ledger.Record(kHost, kExampleDeals[3]));
    ledger.ExpectOwnDeal();
    EXPECT_EQ(ledger.Record(kHost, kExampleDeals[4]), (Dice{2, 3}));
    EXPECT_FALSE(ledger.OwnDealAwaited());
    EXPECT_FALSE(ledger.TakeOtherFirstDeal());

    // A deal the other asked for before this device sent its throw or a move is not for its
    // next throw (its turn had not begun): the first one after counts.
    EXPECT_FALSE(ledger.Record(kClient, kExampleDeals[0]));
    ledger.OwnActionSent();
    EXPECT_FALSE(ledger.TakeOtherFirstDeal());
    EXPECT_FALSE(ledger.Record(kClient, kExampleDeals[1]));
    ledger.OwnActionSent();
    EXPECT_FALSE(ledger.Record(kClient, kExampleDeals[2]));
    EXPECT_FALSE(ledger.Record(kClient, kExampleDeals[3]));
    EXPECT_EQ(ledger.TakeOtherFirstDeal(), (Dice{4, 6}));
}

TEST(DealLedgerTest, CheckHoldsForTheRelaysDealsAndFailsForAnyOther) {
    struct Case {
        const char* what;
        std::function<void(std::vector<protocol::Deal>&, std::string& seed)> change;
        const char* failure;  // part of Check's answer; empty: the check holds
    };
    const Case cases[] = {
        {"as dealt", [](auto&, auto&) {}, ""},
        {"a die other than the seed's", [](auto& deals, auto&) { deals[2].dice[1] = 5; },
         "deal 3 was 4-5, the seed gives 4-6"},
        {"a deal missing", [](auto& deals, auto&) { deals.erase(deals.begin() + 1); },
         "deal 2 arrived numbered 3"},
        {"deals out of order", [](auto& deals, auto&) { std::swap(deals[0], deals[1]); },
         "deal 1 arrived numbered 2"},
        {"another seed revealed", [](auto&, auto& seed) { seed[0] = 'x'; },
         "does not match the commitment"},
        {"no seed revealed", [](auto&, auto& seed) { seed.clear(); }, "not revealed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<protocol::Deal> deals = kExampleDeals;
        std::string seed = ExampleSeed();
        c.change(deals, seed);
        DealLedger ledger;
        ledger.Begin(kClient, Bytes(Sha256::Hash(ExampleSeed())));
        for (std::size_t i = 0; i < deals.size(); ++i) {
            ledger.Record(i % 2 == 0 ? kHost : kClient, deals[i]);
        }
        if (!seed.empty()) {
            ledger.Reveal(seed);
        }
        ExpectCheck(ledger, c.failure);
    }
}

TEST(DealLedgerTest, ATakenBackSeatKeepsTheDealsThatCameBeforeTheResumeWasConfirmed) {
    const std::string commitment = Bytes(Sha256::Hash(ExampleSeed()));
    const struct {
        const char* what;
        std::string resumedTo;  // the commitment RESUMED carries
        const char* failure;    // part of Check's answer; empty: the check holds
    } cases[] = {
        {"the bind's commitment", commitment, ""},
        {"another commitment", std::string(32, 'x'), "another seed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DealLedger bound;
        bound.Begin(kClient, commitment);
        bound.Record(kHost, kExampleDeals[0]);
        bound.ExpectOwnDeal();
        DealLedger ledger(bound.Save());  // as a restarted process reads it back
        // The relay's answer to RESUME: the deals missed (this device's own among them),
        // then RESUMED with the commitment.
        EXPECT_FALSE(ledger.Record(kHost, kExampleDeals[1]));
        EXPECT_EQ(ledger.Record(kClient, kExampleDeals[2]), (Dice{4, 6}));
        ledger.Resume(kClient, c.resumedTo);
        EXPECT_EQ(ledger.Count(), 3u);
        EXPECT_EQ(ledger.TakeOtherFirstDeal(), (Dice{2, 6}));
        ledger.Reveal(ExampleSeed());
        ExpectCheck(ledger, c.failure);
    }
}

}  // namespace
}  // namespace bg
