/*
 * Computes a UI node's size, pivot position and fitting scale from the placement in effect.
 * ParentSize climbs through parents that have a rectangle until it reaches the canvas size, and
 * the sizes are then resolved on the way back down. Nothing is cached, so a changed canvas or
 * parent counts from the next call.
 */
#include "engine/RectTransform.h"

#include <algorithm>

#include "engine/Scene.h"
#include "engine/SceneObject.h"

namespace bg::engine {

void RectTransform::Stretch() {
    anchorMin = Vec2(0.0f);
    anchorMax = Vec2(1.0f);
    sizeDelta = Vec2(0.0f);
    anchoredPosition = Vec2(0.0f);
    pivot = Vec2(0.5f);
}

const RectPlacement& RectTransform::Current() const {
    if (portrait && GetScene().Canvas().Portrait()) {
        return *portrait;
    }
    return *this;
}

Vec2 RectTransform::SizeIn(Vec2 parentSize) const {
    const RectPlacement& placement = Current();
    // Anchors 0 and 1 in a parent 400 wide with a sizeDelta of -20 give 380.
    return (placement.anchorMax - placement.anchorMin) * parentSize + placement.sizeDelta;
}

Vec2 RectTransform::PivotIn(Vec2 parentSize) const {
    const RectPlacement& p = Current();
    return (p.anchorMin + (p.anchorMax - p.anchorMin) * p.pivot) * parentSize + p.anchoredPosition;
}

float RectTransform::FitScale(Vec2 parentSize) const {
    const RectPlacement& placement = Current();
    if (!placement.fit) {
        return 1.0f;
    }
    const Vec2 size =
        (placement.anchorMax - placement.anchorMin) * parentSize + placement.sizeDelta;
    const Vec2 room = parentSize - 2.0f * placement.fit->margin;
    // An empty rectangle has no ratio to fit and would divide by zero below.
    if (size.x <= 0.0f || size.y <= 0.0f) {
        return 1.0f;
    }
    // The tighter axis decides: 200 x 100 in a 100 x 100 parent without margin gives min(0.5, 1) =
    // 0.5. Margins that use up the parent give 0.
    return std::clamp(std::min(room.x / size.x, room.y / size.y), 0.0f, placement.fit->maxScale);
}

Vec2 RectTransform::ParentSize() const {
    const SceneObject* parent = Object().Parent();
    if (parent != nullptr && parent->Rect() != nullptr) {
        return parent->Rect()->SizeIn(parent->Rect()->ParentSize());
    }
    return GetScene().Canvas().Size();
}

Vec2 RectTransform::ParentPivot() const {
    const SceneObject* parent = Object().Parent();
    if (parent != nullptr && parent->Rect() != nullptr) {
        return parent->Rect()->Pivot() * ParentSize();
    }
    return 0.5f * ParentSize();  // the canvas pivots about its centre
}

Vec2 RectTransform::LocalPosition() const {
    // Moves the origin from the parent's corner to its pivot: 300 in a parent 400 wide with a
    // centred pivot becomes 100.
    return PivotIn(ParentSize()) - ParentPivot();
}

void RectTransform::SetLocalY(float y) {
    anchoredPosition.y += y - LocalPosition().y;
}

}  // namespace bg::engine
