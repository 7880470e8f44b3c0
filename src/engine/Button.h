// A tappable UI node. Handlers run in the order they were added when the button is tapped
// while interactable; a fixed argument is bound in the handler's closure:
//   button.AddListener([&game] { game.OptionPressed(2); });
// A button that `answersBackKey` is also pressed by the device's back key (Escape on a
// desktop) whenever a tap at its centre would reach it.
#pragma once

#include <functional>

#include "engine/Component.h"
#include "engine/Signal.h"

namespace bg::engine {

class Button : public CopyableComponent<Button> {
public:
    bool interactable = true;
    bool answersBackKey = false;
    Signal<> onClick;

    void AddListener(std::function<void()> handler) { onClick.Subscribe(std::move(handler)); }
    // Runs the handlers as a tap would (when interactable).
    void Press();
    void OnTap() override { Press(); }
};

}  // namespace bg::engine
