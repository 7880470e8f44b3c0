// A text entry field on a UI node. Tapping it gives it the focus (and raises onSelect);
// typed text goes to the focused field, backspace removes the last character, enter or
// escape (or a tap elsewhere) ends the editing (onEndEdit). The field shows its text in
// `textComponent` and shows `placeholder` only while the text is empty.
#pragma once

#include <cstddef>
#include <string>

#include "engine/Component.h"
#include "engine/Signal.h"

namespace bg::engine {

class Label;

class InputField : public CopyableComponent<InputField> {
public:
    Label* textComponent = nullptr;
    Label* placeholder = nullptr;
    std::size_t characterLimit = 0;  // in characters (UTF-8 code points); 0 = none
    bool interactable = true;
    Signal<const std::string&> onValueChanged;  // raised when the text changes
    Signal<const std::string&> onEndEdit;
    Signal<> onSelect;

    const std::string& Text() const { return text_; }
    // Sets the text (cut to the limit), updates both labels, raises onValueChanged if the
    // text changed.
    void SetText(const std::string& text);

    // Editing, as the scene routes it to the focused field.
    void TypeText(const std::string& typed);
    void Backspace();
    void OnTap() override;
    void Awake() override { RefreshLabels(); }
    void RemapReferences(const CopyMap& map) override;

private:
    void RefreshLabels();
    std::string text_;
};

}  // namespace bg::engine
