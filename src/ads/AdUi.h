// Small builders for the full-screen views of the house ads and the consent forms: plain
// coloured rectangles, text labels and buttons laid out on the canvas. These views are the
// SDK's own screens and sit above everything the game shows.
#pragma once

#include <functional>
#include <string>

#include "engine/Math.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"

namespace bg::ad_ui {

// A top-level node covering the whole canvas with a backdrop that catches every tap, so
// nothing of the game underneath can be touched while the view shows.
engine::SceneObject& FullScreenRoot(engine::Scene& scene, const std::string& name,
                                    engine::Color backdrop);

// A rectangle of `size` canvas units whose centre sits `center` units from the parent's
// centre. Does not catch taps.
engine::SceneObject& Rect(engine::Scene& scene, engine::SceneObject& parent,
                          const std::string& name, engine::Vec2 center, engine::Vec2 size,
                          engine::Color color);

// A label filling a rectangle placed like Rect.
engine::SceneObject& Text(engine::Scene& scene, engine::SceneObject& parent,
                          const std::string& name, const std::string& text, engine::Vec2 center,
                          engine::Vec2 size, float fontSize, engine::Color color);

// A button: a coloured rectangle that catches taps, its caption, and the handler.
engine::SceneObject& ButtonNode(engine::Scene& scene, engine::SceneObject& parent,
                                const std::string& name, const std::string& caption,
                                engine::Vec2 center, engine::Vec2 size, engine::Color color,
                                std::function<void()> onPressed);

}  // namespace bg::ad_ui
