// The view into the 3D scene: the object's world position and rotation, a vertical field of
// view and clip distances. Looks along the object's +z with +y up. Screen points are pixels
// with the origin at the top-left corner. Matrices are OpenGL style (clip z in -1..1).
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ray.h"

namespace bg::engine {

class Camera : public CopyableComponent<Camera> {
public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClip = 0.01f;
    float farClip = 100.0f;
    float aspect = 0.0f;  // width / height; 0 = the screen's
    Color clearColor{0.1f, 0.1f, 0.12f, 1.0f};

    Mat4 ViewMatrix() const;
    Mat4 ProjectionMatrix(Vec2 screenSize) const;
    Ray ScreenPointToRay(Vec2 screenPoint, Vec2 screenSize) const;
    // x, y in screen pixels; z = distance in front of the camera (negative = behind).
    Vec3 WorldToScreenPoint(Vec3 world, Vec2 screenSize) const;
    // Width / height of the picture on a screen of this size.
    float AspectFor(Vec2 screenSize) const;
};

}  // namespace bg::engine
