// A tappable UI node. Handlers run in the order they were added when the button is tapped
// while interactable; a fixed argument is bound in the handler's closure:
//   button.AddListener([&game] { game.OptionPressed(2); });
#pragma once

#include <functional>

#include "engine/Component.h"
#include "engine/Signal.h"

namespace bg::engine {

class Button : public CopyableComponent<Button> {
public:
    bool interactable = true;
    Signal<> onClick;

    void AddListener(std::function<void()> handler) { onClick.Subscribe(std::move(handler)); }
    // Runs the handlers as a tap would (when interactable).
    void Press();
    void OnTap() override { Press(); }
};

}  // namespace bg::engine
