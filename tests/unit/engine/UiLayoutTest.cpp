// UI layout: canvas scaling, anchors, pivots, nesting, rotation, portrait placements, fitting
// nodes, draw order.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "backends/headless/HeadlessApp.h"
#include "engine/Image.h"
#include "engine/Label.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"

namespace bg::engine {
namespace {

// Compares layouts with screen rectangles worked out by hand. Nodes are placed in canvas units
// with y pointing up, while the rectangles are in pixels with y pointing down from the top edge,
// so expected values combine the canvas scale with a flip in y. The first test fixes how the scale
// follows from screen size and pixel ratio; the later ones pick screens with simple scales and
// build nodes on them. The last one checks what the laid-out nodes put into the draw list and in
// which order.
void ExpectRect(const ScreenRect& rect, float x, float y, float w, float h) {
    EXPECT_NEAR(rect.x, x, 1e-2f);
    EXPECT_NEAR(rect.y, y, 1e-2f);
    EXPECT_NEAR(rect.width, w, 1e-2f);
    EXPECT_NEAR(rect.height, h, 1e-2f);
}

TEST(UiLayoutTest, TheCanvasIsTheDevicesPointsWithAShortSideOfThreeHundredSixtyToFourHundred) {
    struct Case {
        int width, height;
        float pixelRatio, scale;
        bool portrait;
    };
    // The scale is pixels per canvas unit. It equals the pixel ratio while the short side in
    // points lies within 360 to 400: 1170 / 3 = 390 keeps 3. Outside, the nearer limit sets it:
    // 1280x720 at ratio 1 gives 720 / 400 = 1.8, and 320x180 gives 180 / 360 = 0.5.
    for (const Case& c : {Case{390, 844, 1.0f, 1.0f, true}, Case{1170, 2532, 3.0f, 3.0f, true},
                          Case{844, 390, 1.0f, 1.0f, false}, Case{720, 1600, 2.0f, 2.0f, true},
                          Case{1280, 720, 1.0f, 1.8f, false}, Case{1920, 1080, 1.0f, 2.7f, false},
                          Case{2560, 1080, 1.0f, 2.7f, false}, Case{1536, 2048, 2.0f, 3.84f, true},
                          Case{320, 180, 1.0f, 0.5f, false}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        UiCanvas canvas;
        canvas.SetScreenSize(Vec2(static_cast<float>(c.width), static_cast<float>(c.height)),
                             c.pixelRatio);
        EXPECT_NEAR(canvas.Scale(), c.scale, 1e-5f);
        EXPECT_EQ(canvas.Portrait(), c.portrait);
        const float shortSide = std::min(canvas.Size().x, canvas.Size().y);
        // The small margin only absorbs rounding in cases that sit right on a limit, such as 720 /
        // 2 = 360.
        EXPECT_LE(shortSide, UiCanvas::kMaxShortSide + 1e-3f);
        EXPECT_GE(shortSide, UiCanvas::kMinShortSide - 1e-3f);
    }
}

TEST(UiLayoutTest, AnchorsPivotsAndParentsPlaceNodesOnTheScreen) {
    platform::HeadlessApp app(1440, 800);  // every canvas unit is 2 px
    Scene& scene = app.GetScene();
    SceneObject& corner = scene.CreateUiNode("corner");
    corner.Rect()->SetAnchor({0.0f, 1.0f});  // top-left corner of the screen
    corner.Rect()->pivot = {0.0f, 1.0f};
    corner.Rect()->anchoredPosition = {20.0f, -40.0f};
    corner.Rect()->sizeDelta = {200.0f, 100.0f};
    // Anchor and pivot are both the top-left corner, so the offset (20, -40) becomes 40 px right
    // and 80 px down, and the size doubles.
    ExpectRect(app.ScreenRectOf(corner), 40.0f, 80.0f, 400.0f, 200.0f);

    SceneObject& panel = scene.CreateUiNode("panel");
    panel.Rect()->sizeDelta = {400.0f, 200.0f};  // centred
    SceneObject& bar = scene.CreateUiNode("bar", &panel);
    bar.Rect()->anchorMin = {0.0f, 0.0f};
    bar.Rect()->anchorMax = {1.0f, 0.0f};  // stretched along the bottom edge
    bar.Rect()->pivot = {0.5f, 0.0f};
    // On a stretched axis the size is added to the parent's: 400 - 50 = 350 units, or 700 px. The
    // y anchors coincide, so 25 is the plain height, 50 px.
    bar.Rect()->sizeDelta = {-50.0f, 25.0f};
    ExpectRect(app.ScreenRectOf(panel), 320.0f, 200.0f, 800.0f, 400.0f);
    // The panel ends at x = 1120 and y = 600. The bar is inset 50 px at either side and stands on
    // that bottom edge, so its top is at 550.
    ExpectRect(app.ScreenRectOf(bar), 370.0f, 550.0f, 700.0f, 50.0f);

    panel.transform.localScale = {0.5f, 0.5f, 1.0f};  // about the panel's pivot
    // The panel shrinks about its centre (720, 400) to 400 x 200 px, with its bottom at 500. The
    // bar halves with it: 350 wide from 720 - 175 = 545, and 25 high from 475.
    ExpectRect(app.ScreenRectOf(bar), 545.0f, 475.0f, 350.0f, 25.0f);
    panel.transform.localScale = Vec3(1.0f);
    panel.transform.SetLocalEulerAngles({0.0f, 0.0f, 90.0f});  // a quarter turn
    // The result is the upright rectangle around the turned panel: width and height swap, and the
    // centre stays at (720, 400).
    ExpectRect(app.ScreenRectOf(panel), 520.0f, 0.0f, 400.0f, 800.0f);
}

TEST(UiLayoutTest, APortraitScreenTakesThePortraitPlacementAndFittedNodesShrinkToTheirParent) {
    platform::HeadlessApp app(800, 400);  // one unit per pixel
    Scene& scene = app.GetScene();
    SceneObject& row = scene.CreateUiNode("row");
    row.Rect()->Place(RectPlacement{
        {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -10.0f}, {300.0f, 60.0f}, {0.5f, 1.0f}, {}});
    // Used once the screen is taller than wide: stretched across the bottom, 10 units up. On 400 x
    // 800 that is 400 - 20 = 380 wide, with its top at 800 - 10 - 80 = 710.
    row.Rect()->portrait =
        RectPlacement{{0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 10.0f}, {-20.0f, 80.0f}, {0.5f, 0.0f}, {}};
    SceneObject& plate = scene.CreateUiNode("plate", &row);
    plate.Rect()->sizeDelta = {600.0f, 60.0f};
    plate.Rect()->fit = FitInParent{Vec2(0.0f), 1.0f};
    plate.AddComponent<Label>("name", 20.0f);

    ExpectRect(app.ScreenRectOf(row), 250.0f, 10.0f, 300.0f, 60.0f);
    // The plate is 600 wide in a row of 300, so it is scaled by 0.5 to 300 x 30 and centred: 10 +
    // (60 - 30) / 2 = 25.
    ExpectRect(app.ScreenRectOf(plate), 250.0f, 25.0f, 300.0f, 30.0f);  // half as large
    app.Step();
    EXPECT_FLOAT_EQ(app.FindShownText("name")->fontPixels, 10.0f) << "the text shrinks with it";

    app.GetEngine().SetScreenSize(400, 800);
    ExpectRect(app.ScreenRectOf(row), 10.0f, 710.0f, 380.0f, 80.0f);
    // The row is now 380 wide, so the factor is 380 / 600 and the height 60 becomes 38, centred at
    // 710 + (80 - 38) / 2 = 731. The factor has to be worked out anew after the screen changes.
    ExpectRect(app.ScreenRectOf(plate), 10.0f, 731.0f, 380.0f, 38.0f);

    // The row would have room for the plate at 3.8 times its size, but the limit holds it at 0.5:
    // 50 x 10, centred in the row.
    plate.Rect()->fit->maxScale = 0.5f;
    plate.Rect()->sizeDelta = {100.0f, 20.0f};  // fits: not enlarged beyond 0.5
    ExpectRect(app.ScreenRectOf(plate), 175.0f, 745.0f, 50.0f, 10.0f);
}

TEST(UiLayoutTest, TheDrawListHoldsShownWidgetsInHierarchyOrder) {
    platform::HeadlessApp app;
    Scene& scene = app.GetScene();
    SceneObject& screen = scene.CreateUiNode("screen");
    screen.AddComponent<Image>("background");
    SceneObject& title = scene.CreateUiNode("title", &screen);
    title.AddComponent<Label>("Backgammon", 60.0f);
    SceneObject& hidden = scene.CreateUiNode("hidden", &screen);
    hidden.AddComponent<Label>("secret");
    // Inactive nodes must not appear at all, which is why four widgets yield three entries.
    hidden.SetActive(false);
    SceneObject& overlay = scene.CreateUiNode("overlay");
    overlay.AddComponent<Image>("spinner0");
    app.Step();
    const auto& ui = app.GetEngine().LastDrawList().ui;
    ASSERT_EQ(ui.size(), 3u);
    EXPECT_EQ(*ui[0].picture, "background");
    EXPECT_EQ(*ui[1].text, "Backgammon");
    // Font sizes are given in canvas units but drawn in pixels, so the canvas scale goes into the
    // expected value.
    EXPECT_FLOAT_EQ(ui[1].fontPixels, 60.0f * app.GetScene().Canvas().Scale());
    EXPECT_EQ(*ui[2].picture, "spinner0");
    overlay.GetImage()->picture = "spinner1";  // pictures are exchangeable
    // The change shows only in the list built by the next frame, so the list is fetched again
    // after the step.
    app.Step();
    EXPECT_EQ(*app.GetEngine().LastDrawList().ui[2].picture, "spinner1");
    EXPECT_FALSE(app.FindShownText("secret").has_value());
}

}  // namespace
}  // namespace bg::engine
