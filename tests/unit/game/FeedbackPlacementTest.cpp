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

// Where a plate must stand, as a player sees it: the side of the box or the end of it,
// next to what it belongs to, without saying by how many units.
enum class Where {
    RightOfEdge,       // just right of the box's edge, level with the tray
    LeftOfEdge,        // just left of the box's edge
    BelowBoard,        // under the box, at the tray's place across the screen
    AboveBoard,        // over the box, at the tray's place across the screen
    UnderBoardMiddle,  // under the box, in the middle across the screen
    TopEdgeMiddle,     // at the screen's top edge, in the middle across it
    BottomEdgeMiddle,  // at the screen's bottom edge, in the middle across it
};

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
        Where where;
        std::vector<Box> plates = {};
    };
    const Case cases[] = {
        {"beside, right",
         {560.0f, 120.0f},
         {590.0f, 120.0f},
         wideBoard,
         landscape,
         {},
         Where::RightOfEdge},
        // A client's view: the trays on the left, the far one level with the view button.
        {"beside, left, under the buttons",
         {150.0f, 300.0f},
         {100.0f, 300.0f},
         wideBoard,
         landscape,
         leftButtons,
         Where::LeftOfEdge},
        {"no room beside: under the board",
         {360.0f, 380.0f},
         {384.0f, 380.0f},
         tallBoard,
         portrait,
         {},
         Where::UnderBoardMiddle},
        {"no room beside: the top edge's middle",
         {360.0f, 620.0f},
         {384.0f, 620.0f},
         tallBoard,
         portrait,
         {},
         Where::TopEdgeMiddle},
        // A portrait screen with the picture turned a quarter turn: both trays at the lower
        // end of the box, each plate under its own tray, clear of the checkers borne off.
        {"turned: past the lower end",
         {73.0f, 160.0f},
         {73.0f, 140.0f},
         turnedBoard,
         portrait,
         {},
         Where::BelowBoard},
        {"turned: past the upper end",
         {268.0f, 690.0f},
         {268.0f, 705.0f},
         turnedBoard,
         portrait,
         {},
         Where::AboveBoard},
        {"turned: along the end, off the emoji choice",
         {268.0f, 160.0f},
         {268.0f, 140.0f},
         turnedBoard,
         portrait,
         {emojiChoice},
         Where::BelowBoard},
        // The emoji choice and the other plate fill the row: the top edge's middle.
        {"turned: the row full, the top edge",
         {268.0f, 160.0f},
         {268.0f, 140.0f},
         turnedBoard,
         portrait,
         {emojiChoice},
         Where::TopEdgeMiddle,
         {Around({73.0f, 96.0f}, kPlate)}},
        {"turned, no room past the end: the bottom edge",
         {73.0f, 160.0f},
         {73.0f, 140.0f},
         {{5.0f, 40.0f}, {385.0f, 716.0f}},
         portrait,
         {},
         Where::BottomEdgeMiddle},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Vec2 centre =
            PipPlateCentre(c.tray, c.edge, c.board, c.canvas, kPlate, c.avoid, c.plates);
        const Box plate = Around(centre, kPlate);
        // On the screen, off the buttons and the plates placed before.
        EXPECT_GE(plate.min.x, 0.0f);
        EXPECT_GE(plate.min.y, 0.0f);
        EXPECT_LE(plate.max.x, c.canvas.x);
        EXPECT_LE(plate.max.y, c.canvas.y);
        // At an end of the box, off it (beside it, the box's picture reaches past the tray's
        // edge, and a box nearly as tall as the screen leaves only its bottom edge).
        if (c.where != Where::RightOfEdge && c.where != Where::LeftOfEdge &&
            c.where != Where::BottomEdgeMiddle) {
            EXPECT_FALSE(plate.Overlaps(c.board));
        }
        for (const std::vector<Box>* boxes : {&c.avoid, &c.plates}) {
            for (const Box& box : *boxes) {
                EXPECT_FALSE(plate.Overlaps(box));
            }
        }
        // Next to what it stands by: less than its own size away.
        switch (c.where) {
            case Where::RightOfEdge:
                EXPECT_LT(plate.min.x - c.edge.x, kPlate.x);
                EXPECT_GE(plate.min.x, c.edge.x);
                EXPECT_NEAR(centre.y, c.tray.y, 1e-3f);
                break;
            case Where::LeftOfEdge:
                EXPECT_LE(plate.max.x, c.edge.x);
                EXPECT_LT(c.edge.x - plate.max.x, kPlate.x);
                // Level with the tray unless a button is in the way: then just under it.
                EXPECT_LT(centre.y, c.tray.y);
                EXPECT_LT(c.avoid.back().min.y - plate.max.y, kPlate.y);
                break;
            case Where::BelowBoard:
                EXPECT_LE(plate.max.y, c.board.min.y);
                EXPECT_LT(c.board.min.y - plate.max.y, kPlate.y);
                if (c.avoid.empty()) {
                    EXPECT_NEAR(centre.x, c.tray.x, 1e-3f);
                } else {
                    EXPECT_LT(c.avoid.front().min.x - plate.max.x, kPlate.x);  // moved off it
                }
                break;
            case Where::AboveBoard:
                EXPECT_GE(plate.min.y, c.board.max.y);
                EXPECT_LT(plate.min.y - c.board.max.y, kPlate.y);
                EXPECT_NEAR(centre.x, c.tray.x, 1e-3f);
                break;
            case Where::UnderBoardMiddle:
                EXPECT_LE(plate.max.y, c.board.min.y);
                EXPECT_NEAR(centre.x, 0.5f * c.canvas.x, 1e-3f);
                break;
            case Where::TopEdgeMiddle:
                EXPECT_LT(c.canvas.y - plate.max.y, kPlate.y);
                EXPECT_NEAR(centre.x, 0.5f * c.canvas.x, 1e-3f);
                break;
            case Where::BottomEdgeMiddle:
                EXPECT_LT(plate.min.y, kPlate.y);
                EXPECT_NEAR(centre.x, 0.5f * c.canvas.x, 1e-3f);
                break;
        }
    }
}

// A board filling the screen leaves no place off it: the plate stays on the screen.
TEST(FeedbackPlacement, APlateStaysOnAScreenTheBoardFills) {
    const Vec2 canvas{390.0f, 844.0f};
    const Vec2 centre = PipPlateCentre({360.0f, 20.0f}, {384.0f, 20.0f}, {{0.0f, 0.0f}, canvas},
                                       canvas, kPlate, {});
    const Box plate = Around(centre, kPlate);
    EXPECT_GE(plate.min.x, 0.0f);
    EXPECT_GE(plate.min.y, 0.0f);
    EXPECT_LE(plate.max.x, canvas.x);
    EXPECT_LE(plate.max.y, canvas.y);
}

}  // namespace
}  // namespace bg::feedback
