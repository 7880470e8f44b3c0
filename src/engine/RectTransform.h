// Makes a scene object a UI node: a rectangle placed in its parent UI node's rectangle (or
// the canvas for a top node). Canvas units, origin bottom-left, y up. The pivot point of the
// node sits at the anchor reference point (anchorMin..anchorMax interpolated by the pivot)
// plus `anchoredPosition`; the size is `sizeDelta` plus the anchors' span of the parent.
// The object's transform gives the node its local scale and z rotation (about the pivot).
//
// These fields (its RectPlacement) place the node; a node may have a second placement for a
// portrait screen (taller than wide), used instead while the canvas is portrait; tweens move the
// fields, so a node with a portrait placement is not tweened. A placement that fits the node in its
// parent scales it uniformly, on top of its transform's scale, until its rectangle lies inside the
// parent's less a margin.
#pragma once

#include <optional>

#include "engine/Component.h"
#include "engine/Math.h"

namespace bg::engine {

// Scales a node uniformly so that it lies inside its parent less `margin` on each side.
struct FitInParent {
    Vec2 margin{0.0f};      // kept free on each side of the parent
    float maxScale = 1.0f;  // never enlarged beyond this
};

struct RectPlacement {
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 anchoredPosition{0.0f};
    Vec2 sizeDelta{100.0f, 100.0f};
    Vec2 pivot{0.5f, 0.5f};
    std::optional<FitInParent> fit;
};

class RectTransform : public CopyableComponent<RectTransform>, public RectPlacement {
public:
    std::optional<RectPlacement> portrait;

    void SetAnchor(Vec2 anchor) { anchorMin = anchorMax = anchor; }
    // Fills the parent: anchors at the corners, no size difference, centred.
    void Stretch();
    // Sets the placement on a landscape screen.
    void Place(const RectPlacement& placement) { RectPlacement::operator=(placement); }

    // The placement in effect on the current canvas.
    const RectPlacement& Current() const;
    Vec2 Pivot() const { return Current().pivot; }
    // Size in canvas units given the parent's size.
    Vec2 SizeIn(Vec2 parentSize) const;
    // Pivot position relative to the parent's bottom-left corner.
    Vec2 PivotIn(Vec2 parentSize) const;
    // The uniform scale fitting the node in a parent of this size (1 when it does not fit).
    float FitScale(Vec2 parentSize) const;
    // Pivot position relative to the parent's pivot (the node's "local position").
    Vec2 LocalPosition() const;
    void SetLocalY(float y);
    // The parent rectangle's size (the canvas for a top node).
    Vec2 ParentSize() const;
    Vec2 ParentPivot() const;
};

}  // namespace bg::engine
