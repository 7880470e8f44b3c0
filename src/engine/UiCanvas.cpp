/*
 * Maps UI nodes to screen pixels with 3x3 matrices and tests points against them. SetScreenSize
 * fixes the scale that the other calculations use. NodeToScreen chains NodeToParent from the node
 * up to the canvas, whose matrix flips y to the screen's direction. ScreenRectOf and
 * ContainsScreenPoint both build on that result and on LocalRect.
 */
#include "engine/UiCanvas.h"

#include <algorithm>
#include <cmath>

#include "engine/RectTransform.h"
#include "engine/SceneObject.h"

namespace bg::engine {
namespace {

Mat3 Translation(Vec2 offset) {
    Mat3 matrix(1.0f);
    matrix[2] = Vec3(offset, 1.0f);
    return matrix;
}

// The z angle of a UI node's rotation; UI nodes normally turn about z only.
float ZDegrees(Quat rotation) {
    if (rotation.x == 0.0f && rotation.y == 0.0f) {
        // The exact zero lets RotationScale take its branch without trigonometry.
        return rotation.z == 0.0f ? 0.0f : glm::degrees(2.0f * std::atan2(rotation.z, rotation.w));
    }
    return EulerFromQuat(rotation).z;
}

Mat3 RotationScale(float degrees, Vec2 scale) {
    Mat3 matrix(1.0f);
    if (degrees == 0.0f) {
        matrix[0][0] = scale.x;
        matrix[1][1] = scale.y;
        return matrix;
    }
    const float radians = glm::radians(degrees);
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    // Scale applies first, then the turn, so a node stretches along its own axes.
    matrix[0] = Vec3(c * scale.x, s * scale.x, 0.0f);
    matrix[1] = Vec3(-s * scale.y, c * scale.y, 0.0f);
    return matrix;
}

}  // namespace

void UiCanvas::SetScreenSize(Vec2 size, float pixelRatio) {
    screenSize_ = size;
    pixelRatio_ = pixelRatio > 0.0f ? pixelRatio : 1.0f;
    const float shortSidePoints = std::min(size.x, size.y) / pixelRatio_;
    const float units = std::clamp(shortSidePoints, kMinShortSide, kMaxShortSide);
    // At 1920 x 1080 and ratio 1, the short side of 1080 points is clamped to 400 units, so the
    // scale is 2.7. At 1170 x 2532 and ratio 3, 390 points stay 390 units and the scale is 3. An
    // empty size falls back to the pixel ratio, which keeps the divisor in Size above zero.
    scale_ = shortSidePoints > 0.0f ? pixelRatio_ * shortSidePoints / units : pixelRatio_;
}

float UiCanvas::Scale() const {
    return scale_;
}

Mat3 UiCanvas::CanvasToScreenMatrix() const {
    const float scale = Scale();
    Mat3 matrix(1.0f);
    matrix[0] = Vec3(scale, 0.0f, 0.0f);
    matrix[1] = Vec3(0.0f, -scale, 0.0f);
    matrix[2] = Vec3(0.0f, screenSize_.y, 1.0f);
    return matrix;
}

Mat3 UiCanvas::NodeToParent(const SceneObject& node, Vec2 parentSize, Vec2 parentOrigin) {
    const RectTransform* rect = node.Rect();
    if (rect == nullptr) {
        return Mat3(1.0f);
    }
    const Vec2 pivot = rect->PivotIn(parentSize) - parentOrigin;
    // Placement comes after rotation and scale, so a node turns and grows about its pivot.
    return Translation(pivot) *
           RotationScale(ZDegrees(node.transform.localRotation),
                         Vec2(node.transform.localScale) * rect->FitScale(parentSize));
}

Vec2 UiCanvas::Size() const {
    return screenSize_ / Scale();
}

Mat3 UiCanvas::NodeToScreen(const SceneObject& node) const {
    const SceneObject* parent = node.Parent();
    // A parent without a RectTransform ends the chain: the node is then placed directly on the
    // canvas, and that parent's transform is not used.
    if (parent != nullptr && parent->Rect() != nullptr) {
        const Vec2 parentSize = parent->Rect()->SizeIn(parent->Rect()->ParentSize());
        return NodeToScreen(*parent) *
               NodeToParent(node, parentSize, parent->Rect()->Pivot() * parentSize);
    }
    return CanvasToScreenMatrix() * NodeToParent(node, Size(), Vec2(0.0f));
}

void UiCanvas::LocalRect(const SceneObject& node, Vec2& min, Vec2& max) {
    const RectTransform* rect = node.Rect();
    if (rect == nullptr) {
        min = max = Vec2(0.0f);
        return;
    }
    const Vec2 size = rect->SizeIn(rect->ParentSize());
    const Vec2 pivot = rect->Pivot();
    // A size of 100 x 40 with pivot (0.5, 0.5) gives (-50, -20) to (50, 20).
    min = -pivot * size;
    max = (Vec2(1.0f) - pivot) * size;
}

ScreenRect UiCanvas::ScreenRectOf(const SceneObject& node) const {
    Vec2 min;
    Vec2 max;
    LocalRect(node, min, max);
    const Mat3 toScreen = NodeToScreen(node);
    Vec2 low(0.0f);
    Vec2 high(0.0f);
    for (int corner = 0; corner < 4; ++corner) {
        // Bit 0 of corner picks x and bit 1 picks y. All four are needed because rotation can make
        // any of them the extreme.
        const Vec2 local{(corner & 1) ? max.x : min.x, (corner & 2) ? max.y : min.y};
        const Vec2 screen = Vec2(toScreen * Vec3(local, 1.0f));
        low = corner == 0 ? screen : glm::min(low, screen);
        high = corner == 0 ? screen : glm::max(high, screen);
    }
    return {low.x, low.y, high.x - low.x, high.y - low.y};
}

bool UiCanvas::ContainsScreenPoint(const SceneObject& node, Vec2 screenPoint) const {
    const Mat3 toScreen = NodeToScreen(node);
    if (std::abs(glm::determinant(toScreen)) < 1e-12f) {
        return false;  // scaled to nothing
    }
    // Testing in the node's own space follows its rotation exactly, whereas the box from
    // ScreenRectOf would also accept points beside a turned node. Edges count as inside.
    const Vec2 local = Vec2(glm::inverse(toScreen) * Vec3(screenPoint, 1.0f));
    Vec2 min;
    Vec2 max;
    LocalRect(node, min, max);
    return local.x >= min.x && local.x <= max.x && local.y >= min.y && local.y <= max.y;
}

}  // namespace bg::engine
