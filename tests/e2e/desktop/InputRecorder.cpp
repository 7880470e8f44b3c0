// The input test's field, back button and tap reporting.
#include "InputRecorder.h"

#include "engine/BoxCollider.h"
#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/InputField.h"
#include "engine/Label.h"
#include "engine/RectTransform.h"

namespace bg::e2e {

// Makes `tappable` report taps and builds a text field and a back button whose callbacks pass
// fixed words to InputRecorder::Say. The desktop input test compares those lines exactly and in
// order, so changed wording breaks it.
InputTargets AddInputRecorder(engine::Scene& scene, engine::SceneObject& tappable) {
    InputTargets targets;
    tappable.AddComponent<engine::BoxCollider>();
    tappable.AddComponent<InputRecorder>();

    auto& field = scene.CreateUiNode("NameField");
    field.Rect()->SetAnchor({0.5f, 1.0f});
    field.Rect()->anchoredPosition = {0, -230};
    field.Rect()->sizeDelta = {600, 100};
    field.AddComponent<engine::Image>().color = {0.1f, 0.1f, 0.12f, 0.9f};
    auto& text = scene.CreateUiNode("Text", &field);
    text.Rect()->Stretch();
    auto& label = text.AddComponent<engine::Label>("", 56.0f);
    label.color = {1, 1, 1, 1};
    auto& input = field.AddComponent<engine::InputField>();
    // The label is created before the input field because its address is needed here.
    input.textComponent = &label;
    input.onSelect.Subscribe([] { InputRecorder::Say("focus"); });
    input.onValueChanged.Subscribe([](const std::string& t) { InputRecorder::Say("text " + t); });
    input.onEndEdit.Subscribe([](const std::string& t) { InputRecorder::Say("end " + t); });
    targets.field = &field;

    auto& back = scene.CreateUiNode("BackButton");
    back.Rect()->SetAnchor({0.0f, 1.0f});
    // The test shrinks the window to scale 0.5 and clicks at (55, 55), which is this centre: 110 *
    // 0.5.
    back.Rect()->anchoredPosition = {110, -110};
    back.Rect()->sizeDelta = {140, 140};
    back.AddComponent<engine::Image>("back");
    auto& backButton = back.AddComponent<engine::Button>();
    // Lets the Escape key produce the same "back" line as a click, and the test expects one of
    // each.
    backButton.answersBackKey = true;
    backButton.AddListener([] { InputRecorder::Say("back"); });
    targets.backButton = &back;
    return targets;
}

}  // namespace bg::e2e
