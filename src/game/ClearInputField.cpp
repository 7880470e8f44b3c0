/*
 * Clears a tapped field's text for right-to-left languages, doing nothing while either pointer is
 * null.
 */
#include "game/ClearInputField.h"

#include "engine/InputField.h"
#include "game/LanguageHelper.h"

namespace bg {

void ClearInputField::OnPointerClick() {
    if (input != nullptr && texts != nullptr && texts->IsRightToLeft()) {
        input->SetText("");
    }
}

}  // namespace bg
