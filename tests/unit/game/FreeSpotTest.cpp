// Where a name plate or the no-move notice can stand: off the board as it is seen (a
// trapezoid, as the side view shows it) and off every box to avoid, inside the canvas,
// nearest what it belongs with; made narrower only where nothing fits whole, and nowhere
// when nothing fits at all.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "game/FreeSpot.h"
#include "game/UiLayout.h"

namespace bg::feedback {
namespace {

using engine::Vec2;

constexpr Vec2 kLandscape{711.0f, 400.0f};
constexpr Vec2 kPlate{180.0f, 44.0f};
constexpr float kMinWidth = 96.0f;

// The board in the side view of a landscape window: wider at the near (bottom) edge.
Outline SideView(float nearLeft, float nearRight, float farLeft, float farRight, float low,
                 float high) {
    const std::array<Vec2, 4> corners{Vec2(nearLeft, low), Vec2(nearRight, low),
                                      Vec2(farRight, high), Vec2(farLeft, high)};
    return OutlineAround(corners);
}

Box Around(Vec2 centre, Vec2 size) {
    return {centre - 0.5f * size, centre + 0.5f * size};
}

TEST(FreeSpot, TheOutlineOfABoxSeenIsItsConvexHull) {
    // Eight corners of a box seen from above and in front: the near face hides none of the
    // outline, the far face's inner corners lie inside it.
    const std::array<Vec2, 8> seen{Vec2(100, 50),  Vec2(600, 50),  Vec2(100, 80),  Vec2(600, 80),
                                   Vec2(150, 350), Vec2(550, 350), Vec2(150, 330), Vec2(550, 330)};
    const Outline outline = OutlineAround(seen);
    EXPECT_EQ(outline.count, 6u);
    const Box bounds = outline.Bounds();
    EXPECT_EQ(bounds.min, Vec2(100, 50));
    EXPECT_EQ(bounds.max, Vec2(600, 350));
    // The corners beside the far edge are off the trapezoid though inside its box.
    EXPECT_FALSE(outline.Overlaps(Around({110, 340}, Vec2(10))));
    EXPECT_TRUE(outline.Overlaps(Around({350, 200}, Vec2(10))));
    EXPECT_TRUE(outline.Overlaps(Around({95, 60}, Vec2(12)))) << "across the left edge";
}

TEST(FreeSpot, APlateStandsNearestWhatItBelongsWithCoveringNothing) {
    const Outline wideBoard = SideView(170, 610, 205, 565, 40, 365);
    const Box pipsRight = Around({650, 120}, {62, 50});
    const Box backButton{{12, 340}, {60, 388}};
    struct Case {
        const char* what;
        Outline board;
        std::vector<Box> avoid;
        Box by;
        bool found;
        bool whole;  // found at its full width, else narrower, down to the least
    };
    const Case cases[] = {
        {"an empty canvas: beside the pips, whole", {}, {}, pipsRight, true, true},
        {"a board filling the height: only the margins narrower than the plate",
         wideBoard,
         {pipsRight, backButton},
         pipsRight,
         true,
         false},
        {"a board leaving room above its far edge",
         SideView(170, 610, 205, 565, 12, 300),
         {pipsRight, backButton},
         pipsRight,
         true,
         true},
        {"a board filling the canvas: nowhere",
         SideView(0, 711, 0, 711, 0, 400),
         {},
         pipsRight,
         false,
         false},
    };
    for (const Case& one : cases) {
        SCOPED_TRACE(one.what);
        const Surroundings around{kLandscape, one.board, one.avoid};
        const std::optional<Spot> spot = NearestClearSpot(kPlate, kMinWidth, one.by, around);
        ASSERT_EQ(spot.has_value(), one.found);
        if (!spot) {
            continue;
        }
        if (one.whole) {
            EXPECT_FLOAT_EQ(spot->size.x, kPlate.x);
        } else {
            EXPECT_LT(spot->size.x, kPlate.x);
            EXPECT_GE(spot->size.x, kMinWidth);
        }
        EXPECT_FLOAT_EQ(spot->size.y, kPlate.y);
        EXPECT_TRUE(Clear(spot->Area(), around));
        const Box area = spot->Area();
        EXPECT_GE(area.min.x, ui::kMargin - 1e-3f);
        EXPECT_GE(area.min.y, ui::kMargin - 1e-3f);
        EXPECT_LE(area.max.x, kLandscape.x - ui::kMargin + 1e-3f);
        EXPECT_LE(area.max.y, kLandscape.y - ui::kMargin + 1e-3f);
        EXPECT_FALSE(one.board.Overlaps(area));
        for (const Box& box : one.avoid) {
            EXPECT_FALSE(box.Overlaps(area));
        }
    }
}

TEST(FreeSpot, TheNearestOfTheClearPlacesIsTaken) {
    // The board's middle blocked; clear both above and below it, the plate belonging with
    // a box low on the left takes the place below.
    const Box blocked{{0, 100}, {711, 300}};
    const Box by = Around({100, 110}, {62, 50});
    const Surroundings around{kLandscape, {}, std::span<const Box>(&blocked, 1)};
    const std::optional<Spot> spot = NearestClearSpot(kPlate, kMinWidth, by, around);
    ASSERT_TRUE(spot);
    EXPECT_LT(spot->centre.y, 100.0f);
    EXPECT_LT(spot->centre.x, 0.5f * kLandscape.x);
}

TEST(FreeSpot, TheMemoAnswersAgainOnlyWhileNothingMoves) {
    SpotMemo memo;
    std::vector<Box> avoid{Around({355, 200}, {400, 300})};
    const Box by = Around({355, 200}, {10, 10});
    const Surroundings around{kLandscape, {}, avoid};
    const std::optional<Spot> first = memo.Nearest(kPlate, kMinWidth, by, around);
    ASSERT_TRUE(first);
    EXPECT_EQ(memo.Nearest(kPlate, kMinWidth, by, around)->centre, first->centre);
    // What the plate kept off grows over its place: a new place.
    avoid[0] = Around({355, 200}, {711, 250});
    const Surroundings moved{kLandscape, {}, avoid};
    const std::optional<Spot> second = memo.Nearest(kPlate, kMinWidth, by, moved);
    ASSERT_TRUE(second);
    EXPECT_NE(second->centre, first->centre);
    EXPECT_TRUE(Clear(second->Area(), moved));
}

}  // namespace
}  // namespace bg::feedback
