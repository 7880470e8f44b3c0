#include "engine/RectTransform.h"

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

Vec2 RectTransform::SizeIn(Vec2 parentSize) const {
    return (anchorMax - anchorMin) * parentSize + sizeDelta;
}

Vec2 RectTransform::PivotIn(Vec2 parentSize) const {
    return (anchorMin + (anchorMax - anchorMin) * pivot) * parentSize + anchoredPosition;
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
        return parent->Rect()->pivot * ParentSize();
    }
    return 0.5f * ParentSize();  // the canvas pivots about its centre
}

Vec2 RectTransform::LocalPosition() const {
    return PivotIn(ParentSize()) - ParentPivot();
}

void RectTransform::SetLocalY(float y) {
    anchoredPosition.y += y - LocalPosition().y;
}

}  // namespace bg::engine
