/*
 * Turns a tap into clearing the linked field, if one is set and the language runs right to left.
 */
#include "game/ClearInputField.h"

#include "engine/InputField.h"
#include "game/LanguageHelper.h"

namespace bg {

void ClearInputField::OnPointerClick() {
    if (input != nullptr && LanguageHelper::IsRightToLeft()) {
        input->SetText("");
    }
}

}  // namespace bg
