// The screen's UI space. Nodes are laid out on a reference canvas (1920 x 1080 by default)
// that is scaled to the screen: the scale is the width ratio, the height ratio, or (by
// `matchWidthOrHeight` 0..1) a geometric blend of the two. Maps nodes to screen pixels
// (origin top-left, y down) and finds the topmost tap target under a screen point.
#pragma once

#include <optional>

#include "engine/Math.h"

namespace bg::engine {

class Scene;
class SceneObject;

// A rectangle in screen pixels: left, top, width, height.
struct ScreenRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    Vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool Contains(Vec2 point) const {
        return point.x >= x && point.x <= x + width && point.y >= y && point.y <= y + height;
    }
};

class UiCanvas {
public:
    Vec2 referenceResolution{1920.0f, 1080.0f};
    float matchWidthOrHeight = 0.5f;

    void SetScreenSize(Vec2 size) { screenSize_ = size; }
    Vec2 ScreenSize() const { return screenSize_; }
    // Screen pixels per canvas unit.
    float Scale() const;
    // The canvas size in canvas units (the screen divided by the scale).
    Vec2 Size() const;

    // Maps a node's local coordinates (origin at its pivot, canvas units, y up) to screen
    // pixels (y down). Includes every ancestor's placement, scale and rotation.
    Mat3 NodeToScreen(const SceneObject& node) const;
    // Canvas units (origin bottom-left, y up) to screen pixels.
    Mat3 CanvasToScreenMatrix() const;
    // Maps a node's local coordinates to its parent's, given the parent rectangle's size and
    // where the parent's local origin lies relative to its bottom-left corner.
    static Mat3 NodeToParent(const SceneObject& node, Vec2 parentSize, Vec2 parentOrigin);
    // The node's local rectangle relative to its pivot: min and max corners.
    static void LocalRect(const SceneObject& node, Vec2& min, Vec2& max);
    // Screen-axis-aligned box around the node's (possibly rotated) rectangle.
    ScreenRect ScreenRectOf(const SceneObject& node) const;
    bool ContainsScreenPoint(const SceneObject& node, Vec2 screenPoint) const;

private:
    Vec2 screenSize_{1920.0f, 1080.0f};
    // Scale() is asked for often; it is recomputed only when its inputs change.
    mutable Vec3 scaleInputs_{0.0f};
    mutable Vec2 scaleReference_{0.0f};
    mutable float scale_ = 1.0f;
};

}  // namespace bg::engine
