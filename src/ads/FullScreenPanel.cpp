/*
 * Builds a screen that covers the game and takes it down again. Open makes the stretched root and
 * attaches the panel to it; callers then hang content beneath with the builders, which place nodes
 * by their centres. Arrange can replace such a placement, and ShowAfter holds a finished node back
 * for a while. Close destroys the root and then runs the follow-up.
 */
#include "ads/FullScreenPanel.h"

#include <utility>

#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Label.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/Wait.h"

namespace bg {
namespace {

const engine::Color kCaptionColor{1.0f, 1.0f, 1.0f, 1.0f};
constexpr float kCaptionFontSize = 18.0f;

// The middle anchor and pivot make `center` the distance between the two centres and `size` the
// full size. A 200 by 60 node at {0, 100} covers x -100 to 100 and y 70 to 130 from the parent's
// centre.
void Place(engine::SceneObject& node, engine::Vec2 center, engine::Vec2 size) {
    engine::RectTransform& rect = *node.Rect();
    rect.SetAnchor({0.5f, 0.5f});
    rect.pivot = {0.5f, 0.5f};
    rect.anchoredPosition = center;
    rect.sizeDelta = size;
}

// `catchesTaps` is true for the backdrop and for buttons, and false for plain rectangles, so
// decoration does not take a tap.
engine::Image& Fill(engine::SceneObject& node, engine::Color color, bool catchesTaps) {
    auto& image = node.AddComponent<engine::Image>();
    image.color = color;
    image.raycastTarget = catchesTaps;
    return image;
}

}  // namespace

FullScreenPanel& FullScreenPanel::Open(engine::Scene& scene, const std::string& name,
                                       engine::Color backdrop) {
    engine::SceneObject& root = scene.CreateUiNode(name);
    root.Rect()->Stretch();
    Fill(root, backdrop, true);
    return root.AddComponent<FullScreenPanel>();
}

engine::SceneObject& FullScreenPanel::Rect(engine::SceneObject& parent, const std::string& name,
                                           engine::Vec2 center, engine::Vec2 size,
                                           engine::Color color) {
    engine::SceneObject& node = GetScene().CreateUiNode(name, &parent);
    Place(node, center, size);
    Fill(node, color, false);
    return node;
}

void FullScreenPanel::SetPicture(engine::SceneObject& node, const std::string& picture) {
    // A node that has no Image is left unchanged.
    if (auto* image = node.GetComponent<engine::Image>()) {
        image->picture = picture;
    }
}

engine::SceneObject& FullScreenPanel::Text(engine::SceneObject& parent, const std::string& name,
                                           const std::string& text, engine::Vec2 center,
                                           engine::Vec2 size, float fontSize, engine::Color color) {
    engine::SceneObject& node = GetScene().CreateUiNode(name, &parent);
    Place(node, center, size);
    node.AddComponent<engine::Label>(text, fontSize).color = color;
    return node;
}

engine::SceneObject& FullScreenPanel::Button(engine::SceneObject& parent, const std::string& name,
                                             const std::string& caption, engine::Vec2 center,
                                             engine::Vec2 size, engine::Color color,
                                             std::function<void()> onPressed) {
    engine::SceneObject& node = GetScene().CreateUiNode(name, &parent);
    Place(node, center, size);
    Fill(node, color, true);
    node.AddComponent<engine::Button>().AddListener(std::move(onPressed));
    // The caption fills the button, whatever size it is given later.
    Text(node, name + "Caption", caption, {0.0f, 0.0f}, size, kCaptionFontSize, kCaptionColor)
        .Rect()
        ->Stretch();
    return node;
}

void FullScreenPanel::Arrange(engine::SceneObject& node, const engine::RectPlacement& landscape,
                              const std::optional<engine::RectPlacement>& portrait) {
    node.Rect()->Place(landscape);
    // Assigned even when empty, so a later call without a portrait placement clears an earlier
    // one.
    node.Rect()->portrait = portrait;
}

void FullScreenPanel::ShowAfter(engine::SceneObject& node, float seconds) {
    // Hidden before the wait begins, so the node does not show early.
    node.SetActive(false);
    StartSequence(Reveal(node, seconds));
}

// The node is held by reference across the wait, so it must still exist when the time is up.
engine::Task<void> FullScreenPanel::Reveal(engine::SceneObject& node, float seconds) {
    co_await engine::Wait(seconds);
    node.SetActive(true);
}

void FullScreenPanel::Close(std::function<void()> then) {
    if (closed_) {
        return;
    }
    closed_ = true;
    // The built content hangs under this root and goes with it. `then` is a parameter, not a
    // member, so it can still be called after the panel is destroyed.
    GetScene().Destroy(Object());
    if (then) {
        then();
    }
}

}  // namespace bg
