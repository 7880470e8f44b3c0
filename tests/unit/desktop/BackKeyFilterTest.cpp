// Escape presses a back button only as a tap would: shown, not under another layer, and not
// while a text field is being edited; a layer above the game hands the key to its own back
// button.
#include <gtest/gtest.h>

#include "backends/desktop/BackKeyFilter.h"
#include "backends/headless/ScriptedEvents.h"
#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/InputField.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"

namespace bg::platform::desktop {
namespace {

struct Fixture {
    Fixture() {
        scene.Canvas().SetScreenSize({1280, 720});
        back = &BackButton(nullptr, "Back", presses);
        filter.SetScene(&scene);
    }
    engine::SceneObject& BackButton(engine::SceneObject* parent, const char* name, int& count) {
        auto& node = scene.CreateUiNode(name, parent);
        node.Rect()->sizeDelta = {100, 100};
        node.AddComponent<engine::Image>("back");
        auto& button = node.AddComponent<engine::Button>();
        button.answersBackKey = true;
        button.AddListener([&count] { ++count; });
        return node;
    }
    // Pushes Escape and drains the filter; returns how many events came through.
    int Escape() {
        events.PushKey(Key::Escape);
        int passed = 0;
        Event event;
        while (filter.NextEvent(event)) {
            ++passed;
        }
        return passed;
    }

    engine::Scene scene{{}};
    ScriptedEvents events;
    BackKeyFilter filter{events};
    engine::SceneObject* back = nullptr;
    int presses = 0;
};

TEST(BackKeyFilterTest, EscapePressesTheReachableBackButtonOnly) {
    Fixture f;
    EXPECT_EQ(f.Escape(), 0);
    EXPECT_EQ(f.presses, 1);

    f.back->SetActive(false);
    f.Escape();
    EXPECT_EQ(f.presses, 1) << "a hidden back button is not pressed";
    f.back->SetActive(true);

    // A full-screen layer above it (an ad) takes the key, as it takes taps...
    auto& cover = f.scene.CreateUiNode("Cover");
    cover.Rect()->Stretch();
    cover.AddComponent<engine::Image>();
    f.Escape();
    EXPECT_EQ(f.presses, 1);
    // ...and gives it to its own close button once that is shown.
    int closes = 0;
    engine::SceneObject& close = f.BackButton(&cover, "Close", closes);
    close.Rect()->anchoredPosition = {300, 200};
    f.Escape();
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(f.presses, 1);

    cover.SetActive(false);
    f.Escape();
    EXPECT_EQ(f.presses, 2);
    EXPECT_EQ(closes, 1);
}

TEST(BackKeyFilterTest, EscapeEndsEditingInsteadWhileAFieldIsFocused) {
    Fixture f;
    auto& node = f.scene.CreateUiNode("Field");
    auto& field = node.AddComponent<engine::InputField>();
    f.scene.Focus(&field);
    EXPECT_EQ(f.Escape(), 1) << "the key goes on to the engine";
    EXPECT_EQ(f.presses, 0);
}

TEST(BackKeyFilterTest, EscapeClosesTheKeypadOfTheFocusedField) {
    Fixture f;
    auto& node = f.scene.CreateUiNode("Field");
    node.Rect()->anchoredPosition = {300, 0};
    node.Rect()->sizeDelta = {100, 40};
    auto& field = node.AddComponent<engine::InputField>();
    int closes = 0;
    f.BackButton(&node, "KeyClose", closes).Rect()->anchoredPosition = {0, -200};
    f.scene.Focus(&field);
    EXPECT_EQ(f.Escape(), 0) << "the key closes the keypad";
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(f.presses, 0) << "and leaves the screen's back button alone";
}

}  // namespace
}  // namespace bg::platform::desktop
