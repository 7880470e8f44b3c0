// Tap dispatch: UI over 3D, topmost UI node, nearest collider, switched-off colliders,
// hidden objects; buttons with a fixed argument; input fields, their caret and their own
// keys.
#include <gtest/gtest.h>

#include <vector>

#include "backends/headless/HeadlessApp.h"
#include "engine/BoxCollider.h"
#include "engine/Button.h"
#include "engine/Camera.h"
#include "engine/Image.h"
#include "engine/InputField.h"
#include "engine/Label.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"

namespace bg::engine {
namespace {

// Sends taps and keys through a headless app and checks which object reacts. The fixture puts a
// camera on the z axis, so boxes made on that axis and panels left centred lie under the same
// screen point, (960, 540), and compete for one tap. Boxes report a hit through a counter
// component, UI nodes through button listeners or the signals of an input field. The input field
// tests have to tap the field before typing, because keys reach it only while it has the focus.
struct TapCounter : Component {
    int taps = 0;
    void OnTap() override { ++taps; }
};

class TapTest : public ::testing::Test {
protected:
    // Declaration order matters here: the scene reference is taken from the app, and the camera
    // object is created in that scene.
    platform::HeadlessApp app;
    Scene& scene = app.GetScene();
    SceneObject& camera = scene.CreateObject("camera");

    void SetUp() override {
        camera.AddComponent<Camera>();
        // Ten units back along z leaves a box at z = 0 and one at z = 3 in front of the camera, at
        // distances 10 and 13.
        camera.transform.localPosition = {0.0f, 0.0f, -10.0f};
    }
    TapCounter& Box(const char* name, Vec3 position) {
        SceneObject& object = scene.CreateObject(name);
        object.transform.localPosition = position;
        auto& collider = object.AddComponent<BoxCollider>();
        // No mesh is added to the object, so the collider takes its explicit size, a unit cube,
        // instead of mesh bounds.
        collider.useMeshBounds = false;
        collider.size = Vec3(1.0f);
        return object.AddComponent<TapCounter>();
    }
    // The size is in canvas units. With no anchor or position set, the panel is centred on its
    // parent, or on the screen when parent is null, so panels made this way overlap until a test
    // moves them.
    SceneObject& Panel(const char* name, Vec2 size, SceneObject* parent = nullptr) {
        SceneObject& node = scene.CreateUiNode(name, parent);
        node.Rect()->sizeDelta = size;
        node.AddComponent<Image>();
        return node;
    }
};

TEST_F(TapTest, TheNearestShownEnabledColliderGetsTheTap) {
    TapCounter& near = Box("near", {0.0f, 0.0f, 0.0f});
    TapCounter& far = Box("far", {0.0f, 0.0f, 3.0f});
    app.TapScreen({960.0f, 540.0f});
    EXPECT_EQ(near.taps, 1);
    EXPECT_EQ(far.taps, 0);

    // Only the collider is switched off and the object stays active, so the tap now goes past it
    // to the box behind.
    near.Object().GetComponent<BoxCollider>()->SetEnabled(false);
    app.TapScreen({960.0f, 540.0f});
    EXPECT_EQ(far.taps, 1);

    // Here the whole object is deactivated while its collider stays enabled. With both boxes out
    // of play, no target is left under the point.
    far.Object().SetActive(false);
    EXPECT_EQ(scene.TapTarget({960.0f, 540.0f}), nullptr);
    app.TapScreen({5.0f, 5.0f});  // missing everything is harmless
    // The sum is one tap for each box from the first two hits; the tap in the corner must add
    // nothing.
    EXPECT_EQ(near.taps + far.taps, 2);
}

TEST_F(TapTest, TheUiCatchesTapsBeforeTheBoardAndTheTopmostNodeWins) {
    TapCounter& board = Box("board", {0.0f, 0.0f, 0.0f});
    SceneObject& back = Panel("back", {400.0f, 400.0f});
    int backPresses = 0;
    back.AddComponent<Button>().AddListener([&] { ++backPresses; });
    SceneObject& front = Panel("front", {100.0f, 100.0f});  // created later: drawn on top
    std::vector<int> pressed;
    // The listener carries its own fixed argument, 4. Collecting it in a vector also shows that
    // one tap runs the listener just once.
    front.AddComponent<Button>().AddListener([&] { pressed.push_back(4); });

    app.TapScreen({960.0f, 540.0f});
    EXPECT_EQ(pressed, (std::vector<int>{4}));
    EXPECT_EQ(backPresses, 0);
    EXPECT_EQ(board.taps, 0);

    // The node is still active, but zero x and y scale leaves it no area to hit, so the same point
    // now belongs to the panel behind it.
    front.transform.localScale = {0.0f, 0.0f, 1.0f};  // popped away: no longer catches taps
    app.TapScreen({960.0f, 540.0f});
    EXPECT_EQ(backPresses, 1);

    // With no UI node left under the point, the tap falls through to the collider in the scene.
    back.SetActive(false);
    app.TapScreen({960.0f, 540.0f});
    EXPECT_EQ(board.taps, 1);
}

TEST_F(TapTest, ALabelOnAButtonPassesTheTapToTheButtonAndHiddenParentsHideTaps) {
    SceneObject& menu = scene.CreateUiNode("menu");
    menu.Rect()->Stretch();
    SceneObject& button = Panel("option", {300.0f, 100.0f}, &menu);
    int option = -1;
    button.AddComponent<Button>().AddListener([&option] { option = 2; });
    SceneObject& caption = scene.CreateUiNode("caption", &button);
    caption.Rect()->Stretch();
    auto& label = caption.AddComponent<Label>("online", 40.0f);
    // Makes the caption itself a possible target. It fills the button, so the tap lands on it
    // first and has to be handed up to the parent that has the Button.
    label.raycastTarget = true;
    EXPECT_FALSE(app.TapObject(caption));  // the button takes it, not the caption
    EXPECT_EQ(option, 2);

    option = -1;
    // A button that is not interactable may be tapped, but its listener must not run, so option
    // keeps the -1 it was just reset to.
    button.GetComponent<Button>()->interactable = false;
    app.TapObject(button);
    EXPECT_EQ(option, -1);

    button.GetComponent<Button>()->interactable = true;
    // Only the grandparent is deactivated; the button's own flag is untouched. It must still
    // refuse the press and no longer be found at its own place on the screen.
    menu.SetActive(false);
    EXPECT_FALSE(app.PressButton(button));
    EXPECT_EQ(scene.TapTarget(app.ScreenRectOf(button).Center()), nullptr);
}

TEST_F(TapTest, AnInputFieldTakesTextAfterATapAndUpdatesItsLabels) {
    SceneObject& node = Panel("name", {400.0f, 80.0f});
    SceneObject& textNode = scene.CreateUiNode("text", &node);
    auto& text = textNode.AddComponent<Label>();
    SceneObject& placeholderNode = scene.CreateUiNode("placeholder", &node);
    auto& placeholder = placeholderNode.AddComponent<Label>("player 1 name");
    auto& field = node.AddComponent<InputField>();
    field.textComponent = &text;
    field.placeholder = &placeholder;
    // The limit counts characters, not bytes: "Zoë" is three characters but four bytes in UTF-8,
    // so there is still room for the "a" of "abc".
    field.characterLimit = 4;
    std::vector<std::string> changes;
    std::vector<std::string> ends;
    field.onValueChanged.Subscribe([&](const std::string& value) { changes.push_back(value); });
    field.onEndEdit.Subscribe([&](const std::string& value) { ends.push_back(value); });
    int selected = 0;
    field.onSelect.Subscribe([&] { ++selected; });

    app.TypeText("ignored");  // not focused yet
    EXPECT_TRUE(app.FindShownText("player 1 name").has_value());
    EXPECT_TRUE(app.TapObject(node));
    EXPECT_EQ(selected, 1);
    app.TypeText("Zoë");
    app.TypeText("abc");  // cut at four characters
    EXPECT_EQ(field.Text(), "Zoëa");
    // Two presses turn "Zoëa" into "Zoë" and then "Zo". The second one must remove both bytes of
    // the "ë", or a broken character would stay behind.
    app.PressKey(platform::Key::Backspace);
    app.PressKey(platform::Key::Backspace);
    EXPECT_EQ(field.Text(), "Zo");
    EXPECT_EQ(text.text, "Zo");
    EXPECT_FALSE(placeholderNode.ActiveSelf());
    EXPECT_TRUE(app.FindShownText("Zo").has_value());
    app.TapScreen({10.0f, 10.0f});  // elsewhere: editing ends
    EXPECT_EQ(ends, (std::vector<std::string>{"Zo"}));
    // One entry for each accepted edit: two typed pieces and two backspaces. A piece is reported
    // once as a whole, even when it is cut, and the text typed before the focus is not reported.
    EXPECT_EQ(changes, (std::vector<std::string>{"Zoë", "Zoëa", "Zoë", "Zo"}));
    field.SetText("");
    EXPECT_TRUE(placeholderNode.ActiveSelf());
}

// The focused field's caret: before the placeholder while the field is empty, after the
// text once typed, blinking on the scene's clock and on again at every key; none unfocused.
TEST_F(TapTest, TheFocusedFieldDrawsABlinkingCaret) {
    SceneObject& node = Panel("name", {400.0f, 80.0f});
    auto& text = scene.CreateUiNode("text", &node).AddComponent<Label>();
    auto& placeholder =
        scene.CreateUiNode("placeholder", &node).AddComponent<Label>("player 1 name");
    auto& field = node.AddComponent<InputField>();
    field.textComponent = &text;
    field.placeholder = &placeholder;
    app.Step();
    // Builds a fresh draw list at each call, so a change is visible without stepping a frame. The
    // entry is recognised by the address of the label's own string; a label that is not drawn
    // yields None.
    const auto caretOf = [&](const Label& label) {
        DrawList frame;
        scene.BuildDrawList(frame);
        for (const UiDraw& draw : frame.ui) {
            if (draw.text == &label.text) {
                return draw.caret;
            }
        }
        return Caret::None;
    };
    EXPECT_EQ(caretOf(placeholder), Caret::None) << "not focused";
    ASSERT_TRUE(app.TapObject(node));
    EXPECT_EQ(caretOf(placeholder), Caret::BeforeText);
    EXPECT_EQ(caretOf(text), Caret::None);
    app.StepSeconds(0.5f);
    EXPECT_EQ(caretOf(placeholder), Caret::BeforeText);
    app.StepSeconds(0.1f);  // past 0.53 s: off
    EXPECT_EQ(caretOf(placeholder), Caret::None);
    app.TypeText("Zo");  // a key brings it back at once
    EXPECT_EQ(caretOf(text), Caret::AfterText);
    // The key restarted the blink, so time counts from there: 0.6 s is past 0.53 s and the caret
    // is off. The next 0.5 s make 1.1 s, past 1.06 s, and it is on again.
    app.StepSeconds(0.6f);
    EXPECT_EQ(caretOf(text), Caret::None);
    app.StepSeconds(0.5f);  // 1.06 s: on again
    EXPECT_EQ(caretOf(text), Caret::AfterText);
    // Enter ends the editing, so the caret goes although the text stays.
    app.PressKey(platform::Key::Enter);
    EXPECT_EQ(caretOf(text), Caret::None);
}

// A keypad of the field's own (a child of it): its keys keep the field focused and its
// caret shown; a tap anywhere else ends the editing.
TEST_F(TapTest, TheFieldsOwnKeysKeepItFocused) {
    SceneObject& node = Panel("code", {400.0f, 80.0f});
    auto& text = scene.CreateUiNode("text", &node).AddComponent<Label>();
    auto& field = node.AddComponent<InputField>();
    field.textComponent = &text;
    SceneObject& keypad = Panel("keypad", {400.0f, 200.0f}, &node);
    // Relative to the field's centre the keypad spans y from -300 to -100, while the field itself
    // spans -40 to 40, so a tap on one cannot hit the other.
    keypad.Rect()->anchoredPosition = {0.0f, -200.0f};
    keypad.AddComponent<Button>();  // takes the taps between the keys
    SceneObject& key = Panel("key", {80.0f, 80.0f}, &keypad);
    // The key covers x from -190 to -110 of the keypad and leaves the keypad's centre free, which
    // is where the tap between the keys lands.
    key.Rect()->anchoredPosition = {-150.0f, 0.0f};
    // The key edits the field through SetText, not through typed input, so it would work without
    // focus; the later typed "7" is what shows that the focus was kept.
    key.AddComponent<Button>().AddListener([&field] { field.SetText(field.Text() + "K"); });
    SceneObject& elsewhere = Panel("elsewhere", {80.0f, 80.0f});
    elsewhere.Rect()->anchoredPosition = {0.0f, 300.0f};
    app.Step();
    int ends = 0;
    field.onEndEdit.Subscribe([&ends](const std::string&) { ++ends; });

    ASSERT_TRUE(app.TapObject(node));
    ASSERT_TRUE(app.TapObject(key));
    ASSERT_TRUE(app.TapObject(keypad));  // between the keys
    EXPECT_EQ(field.Text(), "K");
    EXPECT_EQ(ends, 0);
    app.TypeText("7");  // still the field the keys go to
    EXPECT_EQ(field.Text(), "K7");
    // This panel is not a child of the field, so tapping it ends the editing exactly once, and the
    // "P" typed afterwards is dropped.
    ASSERT_TRUE(app.TapObject(elsewhere));
    EXPECT_EQ(ends, 1);
    app.TypeText("P");
    EXPECT_EQ(field.Text(), "K7");
}

}  // namespace
}  // namespace bg::engine
