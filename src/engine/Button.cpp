/*
 * Raises the click signal for taps and direct calls alike, unless interactable is off.
 */
#include "engine/Button.h"

namespace bg::engine {

void Button::Press() {
    if (interactable) {
        onClick.Raise();
    }
}

}  // namespace bg::engine
