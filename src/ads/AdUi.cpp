/*
 * Builds full-screen views as trees of UI nodes: each builder creates a node, sizes it and adds
 * the component that draws it. Rectangles, labels and buttons go through Place, so their
 * coordinates count from the parent's centre. The builders keep no state; the scene holds the
 * nodes, and the returned reference lets a caller hang children on them.
 */
#include "ads/AdUi.h"

#include <utility>

#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Label.h"
#include "engine/RectTransform.h"

namespace bg::ad_ui {
namespace {

const engine::Color kCaptionColor{1.0f, 1.0f, 1.0f, 1.0f};
constexpr float kCaptionFontSize = 40.0f;

// Anchor and pivot both sit in the middle, so `center` is the offset between the two centres and
// `size` is the full size. A 420 by 110 node at {250, -180} covers x 40 to 460 and y -235 to -125.
// The node must have a rect, which is used unchecked.
void Place(engine::SceneObject& node, engine::Vec2 center, engine::Vec2 size) {
    engine::RectTransform& rect = *node.Rect();
    rect.SetAnchor({0.5f, 0.5f});
    rect.pivot = {0.5f, 0.5f};
    rect.anchoredPosition = center;
    rect.sizeDelta = size;
}

}  // namespace

engine::SceneObject& FullScreenRoot(engine::Scene& scene, const std::string& name,
                                    engine::Color backdrop) {
    engine::SceneObject& root = scene.CreateUiNode(name);
    root.Rect()->Stretch();
    auto& image = root.AddComponent<engine::Image>();
    image.color = backdrop;
    image.raycastTarget = true;
    return root;
}

engine::SceneObject& Rect(engine::Scene& scene, engine::SceneObject& parent,
                          const std::string& name, engine::Vec2 center, engine::Vec2 size,
                          engine::Color color) {
    engine::SceneObject& node = scene.CreateUiNode(name, &parent);
    Place(node, center, size);
    auto& image = node.AddComponent<engine::Image>();
    image.color = color;
    image.raycastTarget = false;
    return node;
}

engine::SceneObject& Text(engine::Scene& scene, engine::SceneObject& parent,
                          const std::string& name, const std::string& text, engine::Vec2 center,
                          engine::Vec2 size, float fontSize, engine::Color color) {
    engine::SceneObject& node = scene.CreateUiNode(name, &parent);
    Place(node, center, size);
    auto& label = node.AddComponent<engine::Label>(text, fontSize);
    label.color = color;
    return node;
}

engine::SceneObject& ButtonNode(engine::Scene& scene, engine::SceneObject& parent,
                                const std::string& name, const std::string& caption,
                                engine::Vec2 center, engine::Vec2 size, engine::Color color,
                                std::function<void()> onPressed) {
    engine::SceneObject& node = scene.CreateUiNode(name, &parent);
    Place(node, center, size);
    auto& image = node.AddComponent<engine::Image>();
    image.color = color;
    image.raycastTarget = true;
    node.AddComponent<engine::Button>().AddListener(std::move(onPressed));
    // The caption is a child as large as the button, named after it: "ConsentNoAdsButton" gets
    // "ConsentNoAdsButtonCaption".
    Text(scene, node, name + "Caption", caption, {0.0f, 0.0f}, size, kCaptionFontSize,
         kCaptionColor);
    return node;
}

}  // namespace bg::ad_ui
