// Where the pip plates stand for every arrangement of the board on screen: beside the tray
// where the screen leaves room, past the box's end where the picture is turned, above and
// below the board where neither leaves room, never off the canvas and never over the edge
// buttons.
#include <gtest/gtest.h>

#include <vector>

#include "game/FeedbackPlacement.h"

namespace bg::feedback {
namespace {

using engine::Vec2;

constexpr Vec2 kPlate{62.0f, 50.0f};

Box Around(Vec2 centre, Vec2 size) {
    return {centre - 0.5f * size, centre + 0.5f * size};
}

TEST(FeedbackPlacement, PlatesStandBesideTheirTrayOrAtTheirEndOfTheBoard) {
    const Vec2 landscape{711.0f, 400.0f};
    const Vec2 portrait{390.0f, 844.0f};
    const Box wideBoard{{80.0f, 10.0f}, {600.0f, 390.0f}};
    const Box tallBoard{{5.0f, 300.0f}, {385.0f, 710.0f}};
    const Box turnedBoard{{5.0f, 129.0f}, {385.0f, 716.0f}};
    const Box emojiChoice{{170.0f, 60.0f}, {390.0f, 200.0f}};
    // The back and view buttons in the top left corner of a landscape screen.
    const std::vector<Box> leftButtons{Around({36.0f, 364.0f}, Vec2(48.0f)),
                                       Around({36.0f, 308.0f}, Vec2(48.0f))};
    struct Case {
        const char* name;
        Vec2 tray;
        Vec2 edge;
        Box board;
        Vec2 canvas;
        std::vector<Box> avoid;
        Vec2 expected;
        std::vector<Box> plates = {};
    };
    const Case cases[] = {
        {"beside, right",
         {560.0f, 120.0f},
         {590.0f, 120.0f},
         wideBoard,
         landscape,
         {},
         {590.0f + 8.0f + 31.0f, 120.0f}},
        // A client's view: the trays on the left, the far one level with the view button.
        {"beside, left, under the buttons",
         {150.0f, 300.0f},
         {100.0f, 300.0f},
         wideBoard,
         landscape,
         leftButtons,
         {100.0f - 8.0f - 31.0f, 308.0f - 24.0f - 8.0f - 25.0f}},
        {"no room beside: under the board",
         {360.0f, 380.0f},
         {384.0f, 380.0f},
         tallBoard,
         portrait,
         {},
         {195.0f, 300.0f - 8.0f - 25.0f}},
        {"no room beside: the top edge's middle",
         {360.0f, 620.0f},
         {384.0f, 620.0f},
         tallBoard,
         portrait,
         {},
         {195.0f, 844.0f - 12.0f - 25.0f}},
        // A portrait screen with the picture turned a quarter turn: both trays at the lower
        // end of the box, each plate under its own tray, clear of the checkers borne off.
        {"turned: past the lower end",
         {73.0f, 160.0f},
         {73.0f, 140.0f},
         turnedBoard,
         portrait,
         {},
         {73.0f, 129.0f - 8.0f - 25.0f}},
        {"turned: past the upper end",
         {268.0f, 690.0f},
         {268.0f, 705.0f},
         turnedBoard,
         portrait,
         {},
         {268.0f, 716.0f + 8.0f + 25.0f}},
        {"turned: along the end, off the emoji choice",
         {268.0f, 160.0f},
         {268.0f, 140.0f},
         turnedBoard,
         portrait,
         {emojiChoice},
         {170.0f - 8.0f - 31.0f, 129.0f - 8.0f - 25.0f}},
        // The emoji choice and the other plate fill the row: the top edge's middle.
        {"turned: the row full, the top edge",
         {268.0f, 160.0f},
         {268.0f, 140.0f},
         turnedBoard,
         portrait,
         {emojiChoice},
         {195.0f, 844.0f - 12.0f - 25.0f},
         {Around({73.0f, 96.0f}, kPlate)}},
        {"turned, no room past the end: under the board",
         {73.0f, 160.0f},
         {73.0f, 140.0f},
         {{5.0f, 40.0f}, {385.0f, 716.0f}},
         portrait,
         {},
         {195.0f, 12.0f + 25.0f}},
        // A board filling the screen: the plate stays inside it all the same.
        {"kept inside",
         {360.0f, 20.0f},
         {384.0f, 20.0f},
         {{0.0f, 0.0f}, {390.0f, 844.0f}},
         portrait,
         {},
         {195.0f, 12.0f + 25.0f}},
    };
    for (const Case& c : cases) {
        const Vec2 centre =
            PipPlateCentre(c.tray, c.edge, c.board, c.canvas, kPlate, c.avoid, c.plates);
        EXPECT_NEAR(centre.x, c.expected.x, 1e-3f) << c.name;
        EXPECT_NEAR(centre.y, c.expected.y, 1e-3f) << c.name;
        const Box plate = Around(centre, kPlate);
        for (const std::vector<Box>* boxes : {&c.avoid, &c.plates}) {
            for (const Box& box : *boxes) {
                EXPECT_FALSE(plate.Overlaps(box)) << c.name;
            }
        }
    }
}

}  // namespace
}  // namespace bg::feedback
