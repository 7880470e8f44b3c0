// Random numbers: ranges, bounds, seeding.
#include <gtest/gtest.h>

#include <set>

#include "engine/Random.h"

namespace bg::engine {
namespace {

// Draws numbers from Random and checks them against their bounds, then checks that two generators
// given one seed stay in step.
TEST(RandomTest, IntegersStayInTheHalfOpenRangeAndCoverIt) {
    Random random;
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int die = random.Range(1, 7);
        ASSERT_GE(die, 1);
        ASSERT_LE(die, 6);
        seen.insert(die);
    }
    EXPECT_EQ(seen.size(), 6u);
    EXPECT_EQ(random.Range(3, 3), 3);
    // With the bounds reversed there is nothing to draw from, so the lower argument, 5, comes
    // back, as 3 does for the empty range above.
    EXPECT_EQ(random.Range(5, 2), 5);
    for (int i = 0; i < 100; ++i) {
        const float f = random.Range(0.9f, 1.1f);
        ASSERT_GE(f, 0.9f);
        ASSERT_LE(f, 1.1f);
    }
}

TEST(RandomTest, TheSameSeedGivesTheSameSequence) {
    Random a;
    Random b;
    a.Seed(42);
    b.Seed(42);
    for (int i = 0; i < 50; ++i) {
        ASSERT_EQ(a.Range(0, 1000), b.Range(0, 1000));
    }
}

}  // namespace
}  // namespace bg::engine
