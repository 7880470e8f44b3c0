// HitChance counts the rolls that hit a blot: the familiar shot table for a single
// shooter, stops on the opponent's points blocking combined shots, and the bar.
#include <gtest/gtest.h>

#include "rules/strong/HitChance.h"

namespace bg {
namespace {

// The mover's one checker `distance` points behind an opponent blot on index 0.
MoverPosition OneShooter(int distance) {
    MoverPosition position;
    position.points[0] = -1;
    if (distance == MoverPosition::kBarIndex) {
        position.bar[0] = 1;
    } else {
        position.points[distance] = 1;
    }
    return position;
}

TEST(HitChance, CountsTheRollsThatHitFromEachDistance) {
    // Rolls out of 36 that hit a blot 1..24 points away with nothing in between.
    constexpr int kShots[25] = {0, 11, 12, 14, 15, 15, 17, 6, 6, 5, 3, 2, 3,
                                0, 0,  1,  1,  0,  1,  0,  1, 0, 0, 0, 1};
    for (int distance = 1; distance <= MoverPosition::kBarIndex; ++distance) {
        EXPECT_FLOAT_EQ(HitChance(OneShooter(distance)) * 36, static_cast<float>(kShots[distance]))
            << "distance " << distance;
    }
}

TEST(HitChance, TheOpponentsPointsBlockCombinedShots) {
    MoverPosition position = OneShooter(8);
    position.points[4] = -2;  // stops 4-4 and 2-2; 6-2 and 5-3 go round it
    EXPECT_FLOAT_EQ(HitChance(position) * 36, 4.0f);
    position.points[2] = -2;
    position.points[3] = -2;
    position.points[5] = -2;
    position.points[6] = -2;  // every stop held: no shot at all
    EXPECT_FLOAT_EQ(HitChance(position), 0.0f);
}

TEST(HitChance, NoBlotNoShot) {
    MoverPosition position;
    position.points[3] = -2;
    position.points[9] = 3;
    EXPECT_FLOAT_EQ(HitChance(position), 0.0f);
}

}  // namespace
}  // namespace bg
