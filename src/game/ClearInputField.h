// ClearInputField: empties an input field when it is tapped while the language is right to
// left. Typing continues a shaped (visual-order) text badly, so such a field starts afresh
// on every tap. Attached to the field's own object; in other languages a tap does nothing.
#pragma once

#include "engine/Component.h"

namespace bg::engine {
class InputField;
}

namespace bg {

class LanguageHelper;

class ClearInputField : public engine::CopyableComponent<ClearInputField> {
public:
    engine::InputField* input = nullptr;
    const LanguageHelper* texts = nullptr;

    // The tap on the field; the tap's details are not needed.
    void OnPointerClick();
    void OnTap() override { OnPointerClick(); }
};

}  // namespace bg
