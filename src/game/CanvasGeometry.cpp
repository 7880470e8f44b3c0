/*
 * Turns world points, world boxes and scene nodes into canvas positions. An outline projects its
 * eight corners one by one as points, and a drawn object's box is the bounds of that outline. A UI
 * node needs no camera: its screen rectangle is converted directly, with the same flip of y and
 * division by the canvas scale.
 */
#include "game/CanvasGeometry.h"

#include <array>

#include "engine/Camera.h"
#include "engine/MeshRenderer.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"

namespace bg {

engine::Vec2 CanvasPointOf(const engine::Scene& scene, engine::Vec3 world) {
    const engine::Camera* camera = scene.MainCamera();
    const engine::UiCanvas& canvas = scene.Canvas();
    if (camera == nullptr) {
        return 0.5f * canvas.Size();
    }
    const engine::Vec2 screen = canvas.ScreenSize();
    const engine::Vec3 point = camera->WorldToScreenPoint(world, screen);
    // Screen y runs down and canvas y up: at scale 2 on a screen 1000 high, (300, 200) becomes
    // (150, 400).
    return engine::Vec2(point.x, screen.y - point.y) / canvas.Scale();
}

feedback::Outline CanvasOutlineOf(const engine::Scene& scene, engine::Vec3 low, engine::Vec3 high) {
    std::array<engine::Vec2, 8> corners{};
    for (int i = 0; i < 8; ++i) {
        // The bits of i choose the corner: 5 takes high x, low y and high z.
        const engine::Vec3 world{(i & 1) ? high.x : low.x, (i & 2) ? high.y : low.y,
                                 (i & 4) ? high.z : low.z};
        corners[static_cast<std::size_t>(i)] = CanvasPointOf(scene, world);
    }
    return feedback::OutlineAround(corners);
}

std::optional<feedback::Box> CanvasBoxOf(const engine::Scene& scene,
                                         const engine::SceneObject& node) {
    if (node.Rect() == nullptr) {
        const auto* renderer = node.GetComponent<engine::MeshRenderer>();
        if (renderer == nullptr) {
            return std::nullopt;
        }
        const engine::Bounds bounds = renderer->WorldBounds();
        return CanvasOutlineOf(scene, bounds.min, bounds.max).Bounds();
    }
    const engine::UiCanvas& canvas = scene.Canvas();
    const engine::ScreenRect rect = canvas.ScreenRectOf(node);
    if (rect.width <= 0.0f || rect.height <= 0.0f) {
        return std::nullopt;
    }
    const float scale = canvas.Scale();
    const float height = canvas.ScreenSize().y;
    // The flip swaps the edges, so the rectangle's far edge in y gives the box's low y.
    return feedback::Box{{rect.x / scale, (height - rect.y - rect.height) / scale},
                         {(rect.x + rect.width) / scale, (height - rect.y) / scale}};
}

}  // namespace bg
