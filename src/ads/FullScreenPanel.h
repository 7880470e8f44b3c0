// FullScreenPanel: a screen of the ad and consent providers (the house ad, the consent and
// privacy-options forms). It opens as a new top node that covers the whole canvas, drawn
// above everything made before it, with a backdrop that catches every tap, so nothing of the
// game underneath can be touched and the game stays exactly as it was. Its content is made
// with the builders below, in canvas units from a parent's centre, and may then be anchored
// differently (and differently on a portrait screen) with Arrange; Close removes it.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/Task.h"

namespace bg {

class FullScreenPanel : public engine::Component {
public:
    // Opens an empty panel named `name` over a backdrop of `backdrop`.
    static FullScreenPanel& Open(engine::Scene& scene, const std::string& name,
                                 engine::Color backdrop);

    // A rectangle of `size` whose centre sits `center` from its parent's centre; it does not
    // catch taps.
    engine::SceneObject& Rect(engine::SceneObject& parent, const std::string& name,
                              engine::Vec2 center, engine::Vec2 size, engine::Color color);
    // Shows the picture `picture` on a node made by Rect, tinted by its colour.
    static void SetPicture(engine::SceneObject& node, const std::string& picture);
    // A label filling a rectangle placed like Rect.
    engine::SceneObject& Text(engine::SceneObject& parent, const std::string& name,
                              const std::string& text, engine::Vec2 center, engine::Vec2 size,
                              float fontSize, engine::Color color);
    // A button: a coloured rectangle that catches taps, its caption, and the handler.
    engine::SceneObject& Button(engine::SceneObject& parent, const std::string& name,
                                const std::string& caption, engine::Vec2 center, engine::Vec2 size,
                                engine::Color color, std::function<void()> onPressed);
    // Places `node` as `landscape` says, and as `portrait` says on a portrait screen.
    static void Arrange(engine::SceneObject& node, const engine::RectPlacement& landscape,
                        const std::optional<engine::RectPlacement>& portrait = std::nullopt);
    // Shows `node` (hidden until then) once `seconds` have passed.
    void ShowAfter(engine::SceneObject& node, float seconds);
    // Removes the panel, which is gone from view at once, and then runs `then`. Only the first
    // call counts, so a second tap in the same frame does nothing.
    void Close(std::function<void()> then = {});

private:
    engine::Task<void> Reveal(engine::SceneObject& node, float seconds);

    bool closed_ = false;
};

}  // namespace bg
