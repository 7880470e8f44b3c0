// The game's UI measures and placement helpers. Canvas units are a phone's points (see
// engine::UiCanvas): every size here holds on the smallest screen the game supports, a
// 360 x 800 portrait phone and a 844 x 390 landscape one, and grows with larger windows.
// A node takes one placement on landscape screens and, where the screen's shape asks for
// another arrangement, a second one on portrait screens.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/Math.h"
#include "engine/RectTransform.h"

namespace bg::engine {
class Label;
class Scene;
class SceneObject;
}  // namespace bg::engine

namespace bg::ui {

// Free space between the screen's edges and what lies along them, and between neighbours.
inline constexpr float kMargin = 12.0f;
inline constexpr float kGap = 8.0f;
// A label's margin on either side within its node.
inline constexpr float kTextMargin = 8.0f;
// The smallest target a finger hits reliably, and the smallest readable text.
inline constexpr float kMinTouchSize = 44.0f;
inline constexpr float kMinFontSize = 14.0f;
// The small picture buttons along the screen's edges (back, view, sound, privacy, emojis).
inline constexpr float kEdgeButtonSize = 48.0f;
// The strip along an edge that a row of edge buttons takes: in a match the board keeps out
// of it (the left and right strips on a landscape screen, the top and bottom ones on a
// portrait screen).
inline constexpr float kEdgeBand = 2.0f * kMargin + kEdgeButtonSize;

// A node of `size` whose pivot is the anchor point, `position` away from it.
engine::RectPlacement At(engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size);
// A node stretched over its parent less `inset` on every side.
engine::RectPlacement Inset(float inset);

// Creates a UI node placed as `landscape` says (and `portrait` on a portrait screen).
engine::SceneObject& Node(engine::Scene& scene, const std::string& name,
                          engine::SceneObject* parent, const engine::RectPlacement& landscape,
                          const std::optional<engine::RectPlacement>& portrait = std::nullopt);
// A button showing `picture`, pressed by a tap; `handler` may be empty (bound later).
engine::SceneObject& PictureButton(engine::Scene& scene, const std::string& name,
                                   engine::SceneObject& parent,
                                   const engine::RectPlacement& landscape,
                                   const std::optional<engine::RectPlacement>& portrait,
                                   const std::string& picture, std::function<void()> handler);
// A label filling `parent` less `margin` on either side.
engine::Label& TextNode(engine::Scene& scene, const std::string& name, engine::SceneObject& parent,
                        float fontSize, engine::Color color, float margin = kTextMargin);
// A button of `color` with a word (its label, `name` + "Label", filled in later), placed as
// `place` says.
engine::SceneObject& WordButton(engine::Scene& scene, const std::string& name,
                                engine::SceneObject& parent, const engine::RectPlacement& place,
                                engine::Color color, float fontSize, engine::Color textColor,
                                float textMargin, std::function<void()> pressed);

}  // namespace bg::ui
