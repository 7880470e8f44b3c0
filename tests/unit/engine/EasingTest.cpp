// The easing curves at hand-computed points, and progress values.
#include <gtest/gtest.h>

#include "engine/Easing.h"
#include "engine/Progress.h"

namespace bg::engine {
namespace {

// Compares the easing curves with values worked out by hand, then steps one progress value through
// idle, running and finished. Curve cases name a start, an end and a position from 0 to 1,
// including descending ranges, and the back curves may leave the range on the way.
TEST(EasingTest, CurvesMatchHandComputedPoints) {
    struct Case {
        Easing curve;
        float start, end, value, expected;
    };
    // sin(pi/4) = cos(pi/4) = 0.70710678; back: 2.70158 v^3 - 1.70158 v^2.
    const Case cases[] = {
        {Easing::InSine, 0.0f, 1.0f, 0.5f, 1.0f - 0.70710678f},
        {Easing::InSine, 2.0f, 4.0f, 1.0f, 4.0f},
        {Easing::OutSine, 0.0f, 1.0f, 0.5f, 0.70710678f},
        {Easing::OutSine, 10.0f, 0.0f, 0.5f, 10.0f - 7.0710678f},
        {Easing::InOutSine, 0.0f, 1.0f, 0.25f, 0.5f * (1.0f - 0.70710678f)},
        {Easing::InOutSine, 0.0f, 1.0f, 0.5f, 0.5f},
        {Easing::InOutSine, 1.0f, 3.0f, 1.0f, 3.0f},
        {Easing::InBack, 0.0f, 1.0f, 0.5f, 0.125f * 2.70158f - 0.25f * 1.70158f},  // -0.0876975
        {Easing::InBack, 0.0f, 1.0f, 1.0f, 1.0f},
        // u = -0.5: u^2 (2.70158 u + 1.70158) + 1 = 0.25 * 0.35079 + 1 = 1.0876975
        {Easing::OutBack, 0.0f, 1.0f, 0.5f, 1.0876975f},
        {Easing::OutBack, 0.0f, 2.0f, 0.0f, 0.0f},
        {Easing::Linear, 1.0f, 2.0f, 0.25f, 1.25f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(Ease(c.curve, c.start, c.end, c.value), c.expected, 2e-6f)
            << static_cast<int>(c.curve) << " at " << c.value;
    }
    // The start must be exact, while the end gets a tolerance because pi/2 has no exact float
    // value.
    EXPECT_EQ(EaseInSine(0.0f, 1.0f, 0.0f), 0.0f);
    EXPECT_NEAR(EaseOutSine(0.0f, 1.0f, 1.0f), 1.0f, 1e-7f);
}

TEST(EasingTest, ProgressAdvancesClampsAndReportsTheArrival) {
    Progress progress;
    EXPECT_FALSE(progress.Running());
    EXPECT_FALSE(progress.Advance(2.0f, 0.25f));  // idle stays idle
    progress.Start();
    // 2.0 * 0.25 adds 0.5. The next step would add 0.8 and reach 1.3, so it is clamped and returns
    // true.
    EXPECT_FALSE(progress.Advance(2.0f, 0.25f));
    EXPECT_FLOAT_EQ(progress.value, 0.5f);
    EXPECT_TRUE(progress.Advance(2.0f, 0.4f));  // overshoot clamps to exactly 1
    EXPECT_EQ(progress.value, 1.0f);
    // The arrival is reported once; a finished progress is idle again until restarted.
    EXPECT_FALSE(progress.Advance(2.0f, 0.25f));
}

}  // namespace
}  // namespace bg::engine
