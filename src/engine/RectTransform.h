// Makes a scene object a UI node: a rectangle placed in its parent UI node's rectangle (or
// the canvas for a top node). Canvas units, origin bottom-left, y up. The pivot point of the
// node sits at the anchor reference point (anchorMin..anchorMax interpolated by the pivot)
// plus `anchoredPosition`; the size is `sizeDelta` plus the anchors' span of the parent.
// The object's transform gives the node its local scale and z rotation (about the pivot).
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

namespace bg::engine {

class RectTransform : public CopyableComponent<RectTransform> {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 anchoredPosition{0.0f};
    Vec2 sizeDelta{100.0f, 100.0f};
    Vec2 pivot{0.5f, 0.5f};

    void SetAnchor(Vec2 anchor) { anchorMin = anchorMax = anchor; }
    // Fills the parent: anchors at the corners, no size difference, centred.
    void Stretch();

    // Size in canvas units given the parent's size.
    Vec2 SizeIn(Vec2 parentSize) const;
    // Pivot position relative to the parent's bottom-left corner.
    Vec2 PivotIn(Vec2 parentSize) const;
    // Pivot position relative to the parent's pivot (the node's "local position").
    Vec2 LocalPosition() const;
    void SetLocalY(float y);
    // The parent rectangle's size (the canvas for a top node).
    Vec2 ParentSize() const;
    Vec2 ParentPivot() const;
};

}  // namespace bg::engine
