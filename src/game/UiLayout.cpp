/*
 * Fills placements by position, so the order of values here must match the fields of
 * engine::RectPlacement.
 */
#include "game/UiLayout.h"

#include "engine/Scene.h"
#include "engine/SceneObject.h"

namespace bg::ui {

engine::RectPlacement At(engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size) {
    return {anchor, anchor, position, size, anchor, {}};
}

// The anchors span the parent, so the size is a difference from it: an inset of 12 gives -24 on
// both axes, 12 off each side.
engine::RectPlacement Inset(float inset) {
    return {engine::Vec2(0.0f),          engine::Vec2(1.0f), engine::Vec2(0.0f),
            engine::Vec2(-2.0f * inset), engine::Vec2(0.5f), {}};
}

engine::SceneObject& Node(engine::Scene& scene, const std::string& name,
                          engine::SceneObject* parent, const engine::RectPlacement& landscape,
                          const std::optional<engine::RectPlacement>& portrait) {
    engine::SceneObject& node = scene.CreateUiNode(name, parent);
    node.Rect()->Place(landscape);
    node.Rect()->portrait = portrait;
    return node;
}

}  // namespace bg::ui
