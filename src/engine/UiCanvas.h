// The screen's UI space. Canvas units are the device's own points (screen pixels divided by
// the device pixel ratio) on a screen whose shorter side is kMinShortSide to kMaxShortSide
// points, which every phone has: a phone lays out in its own points. A larger window shows
// the same layout enlarged until its shorter side is kMaxShortSide units, so a node of n
// units is never smaller than n points; only a window smaller than any phone shrinks it
// until its shorter side is kMinShortSide units. Maps nodes to screen pixels (origin
// top-left, y down).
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
    static constexpr float kMinShortSide = 360.0f;
    static constexpr float kMaxShortSide = 400.0f;

    UiCanvas() { SetScreenSize(screenSize_); }

    // The screen in pixels and its pixels per point (1 on most desktops, 2-3 on phones).
    void SetScreenSize(Vec2 size, float pixelRatio = 1.0f);
    Vec2 ScreenSize() const { return screenSize_; }
    float PixelRatio() const { return pixelRatio_; }
    // Screen pixels per canvas unit.
    float Scale() const;
    // The canvas size in canvas units (the screen divided by the scale).
    Vec2 Size() const;
    // Taller than wide: nodes take their portrait placement.
    bool Portrait() const { return screenSize_.y > screenSize_.x; }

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
    float pixelRatio_ = 1.0f;
    float scale_ = 1.0f;  // kept by SetScreenSize
};

}  // namespace bg::engine
