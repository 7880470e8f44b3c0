// CanvasGeometry: where things appear on the canvas this frame (canvas units, origin
// bottom-left, y up): a world point as the main camera shows it, the box between two world
// corners as a convex outline, and the box round a UI node or a drawn object.
#pragma once

#include <optional>

#include "engine/Math.h"
#include "game/FeedbackPlacement.h"
#include "game/FreeSpot.h"

namespace bg::engine {
class Scene;
class SceneObject;
}  // namespace bg::engine

namespace bg {

// The canvas's middle when the scene has no camera.
engine::Vec2 CanvasPointOf(const engine::Scene& scene, engine::Vec3 world);
feedback::Outline CanvasOutlineOf(const engine::Scene& scene, engine::Vec3 low, engine::Vec3 high);
// Nothing for a node that has no size on screen, or an object that draws nothing.
std::optional<feedback::Box> CanvasBoxOf(const engine::Scene& scene,
                                         const engine::SceneObject& node);

}  // namespace bg
