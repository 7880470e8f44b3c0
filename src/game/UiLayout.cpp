/*
 * Builds the game's UI nodes in code: two helpers compute placements, and the rest create nodes
 * from them and fit them with images, buttons and labels. The button builders go through Node for
 * their placement, and a worded button gets its label from TextNode. Nothing is kept here between
 * calls; the scene creates each node, and callers get a reference to finish it.
 */
#include "game/UiLayout.h"

#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Label.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"

namespace bg::ui {

// Both anchors are the same point, so the node does not stretch with its parent and `size` is its
// whole size.
engine::RectPlacement At(engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size) {
    return {anchor, anchor, position, size, anchor, {}};
}

// With the anchors at opposite corners the size is relative to the parent: an inset of 4 in a
// parent 100 wide gives 100 - 8 = 92, centred by the middle pivot.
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

engine::SceneObject& PictureButton(engine::Scene& scene, const std::string& name,
                                   engine::SceneObject& parent,
                                   const engine::RectPlacement& landscape,
                                   const std::optional<engine::RectPlacement>& portrait,
                                   const std::string& picture, std::function<void()> handler) {
    engine::SceneObject& node = Node(scene, name, &parent, landscape, portrait);
    node.AddComponent<engine::Image>(picture);
    auto& button = node.AddComponent<engine::Button>();
    // An empty handler must not be registered, since calling an empty std::function throws.
    if (handler) {
        button.AddListener(std::move(handler));
    }
    return node;
}

engine::Label& TextNode(engine::Scene& scene, const std::string& name, engine::SceneObject& parent,
                        float fontSize, engine::Color color, float margin) {
    engine::SceneObject& node = scene.CreateUiNode(name, &parent);
    node.Rect()->Stretch();
    // Only the width shrinks, by 16 for a margin of 8; the height stays the parent's.
    node.Rect()->sizeDelta = engine::Vec2(-2.0f * margin, 0.0f);
    auto& label = node.AddComponent<engine::Label>("", fontSize);
    label.color = color;
    return label;
}

engine::SceneObject& WordButton(engine::Scene& scene, const std::string& name,
                                engine::SceneObject& parent, const engine::RectPlacement& place,
                                engine::Color color, float fontSize, engine::Color textColor,
                                float textMargin, std::function<void()> pressed) {
    engine::SceneObject& node = Node(scene, name, &parent, place);
    node.AddComponent<engine::Image>().color = color;
    // `pressed` is registered without the emptiness test PictureButton makes, so callers must pass
    // a real handler.
    node.AddComponent<engine::Button>().AddListener(std::move(pressed));
    TextNode(scene, name + "Label", node, fontSize, textColor, textMargin);
    return node;
}

}  // namespace bg::ui
