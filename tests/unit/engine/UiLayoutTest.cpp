// UI layout: canvas scaling, anchors, pivots, nesting, rotation, draw order.
#include <gtest/gtest.h>

#include "engine/Image.h"
#include "engine/Label.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "platform/headless/HeadlessApp.h"

namespace bg::engine {
namespace {

void ExpectRect(const ScreenRect& rect, float x, float y, float w, float h) {
    EXPECT_NEAR(rect.x, x, 1e-2f);
    EXPECT_NEAR(rect.y, y, 1e-2f);
    EXPECT_NEAR(rect.width, w, 1e-2f);
    EXPECT_NEAR(rect.height, h, 1e-2f);
}

TEST(UiLayoutTest, TheCanvasScalesTheReferenceResolutionToTheScreen) {
    struct Case {
        int width, height;
        float match, scale;
    };
    for (const Case& c :
         {Case{1920, 1080, 0.5f, 1.0f}, Case{960, 540, 0.5f, 0.5f}, Case{1920, 540, 0.0f, 1.0f},
          Case{1920, 540, 1.0f, 0.5f}, Case{1920, 540, 0.5f, 0.70710678f}}) {
        platform::HeadlessApp app(c.width, c.height);
        app.GetScene().Canvas().matchWidthOrHeight = c.match;
        EXPECT_NEAR(app.GetScene().Canvas().Scale(), c.scale, 1e-5f);
    }
}

TEST(UiLayoutTest, AnchorsPivotsAndParentsPlaceNodesOnTheScreen) {
    platform::HeadlessApp app(960, 540);  // half the reference: every canvas unit is 0.5 px
    Scene& scene = app.GetScene();
    SceneObject& corner = scene.CreateUiNode("corner");
    corner.Rect()->SetAnchor({0.0f, 1.0f});  // top-left corner of the screen
    corner.Rect()->pivot = {0.0f, 1.0f};
    corner.Rect()->anchoredPosition = {20.0f, -40.0f};
    corner.Rect()->sizeDelta = {200.0f, 100.0f};
    ExpectRect(app.ScreenRectOf(corner), 10.0f, 20.0f, 100.0f, 50.0f);

    SceneObject& panel = scene.CreateUiNode("panel");
    panel.Rect()->sizeDelta = {800.0f, 400.0f};  // centred
    SceneObject& bar = scene.CreateUiNode("bar", &panel);
    bar.Rect()->anchorMin = {0.0f, 0.0f};
    bar.Rect()->anchorMax = {1.0f, 0.0f};  // stretched along the bottom edge
    bar.Rect()->pivot = {0.5f, 0.0f};
    bar.Rect()->sizeDelta = {-100.0f, 50.0f};
    ExpectRect(app.ScreenRectOf(panel), 280.0f, 170.0f, 400.0f, 200.0f);
    ExpectRect(app.ScreenRectOf(bar), 305.0f, 345.0f, 350.0f, 25.0f);

    panel.transform.localScale = {0.5f, 0.5f, 1.0f};  // about the panel's pivot
    ExpectRect(app.ScreenRectOf(bar), 392.5f, 307.5f, 175.0f, 12.5f);
    panel.transform.localScale = Vec3(1.0f);
    panel.transform.SetLocalEulerAngles({0.0f, 0.0f, 90.0f});  // a quarter turn
    ExpectRect(app.ScreenRectOf(panel), 380.0f, 70.0f, 200.0f, 400.0f);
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
    hidden.SetActive(false);
    SceneObject& overlay = scene.CreateUiNode("overlay");
    overlay.AddComponent<Image>("spinner0");
    app.Step();
    const auto& ui = app.GetEngine().LastDrawList().ui;
    ASSERT_EQ(ui.size(), 3u);
    EXPECT_EQ(*ui[0].picture, "background");
    EXPECT_EQ(*ui[1].text, "Backgammon");
    EXPECT_FLOAT_EQ(ui[1].fontPixels, 60.0f);
    EXPECT_EQ(*ui[2].picture, "spinner0");
    overlay.GetImage()->picture = "spinner1";  // pictures are exchangeable
    app.Step();
    EXPECT_EQ(*app.GetEngine().LastDrawList().ui[2].picture, "spinner1");
    EXPECT_FALSE(app.FindShownText("secret").has_value());
}

}  // namespace
}  // namespace bg::engine
