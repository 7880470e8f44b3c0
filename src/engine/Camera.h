// The view into the 3D scene: the object's world position and rotation, a vertical field of
// view and clip distances. Looks along the object's +z with +y up. Screen points are pixels
// with the origin at the top-left corner. Matrices are OpenGL style (clip z in -1..1).
// `screenRoll` turns the picture about the screen's centre (degrees, counter-clockwise)
// without turning the camera: at -90 the camera's +x points down the screen, and the field of
// view then spans the screen's width.
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ray.h"

namespace bg::engine {

class Camera : public CopyableComponent<Camera> {
public:
    float fieldOfView = 60.0f;  // along the camera's y, degrees
    float nearClip = 0.01f;
    float farClip = 100.0f;
    float aspect = 0.0f;  // width / height; 0 = the screen's
    float screenRoll = 0.0f;
    Color clearColor{0.1f, 0.1f, 0.12f, 1.0f};

    Mat4 ViewMatrix() const;
    Mat4 ProjectionMatrix(Vec2 screenSize) const;
    Ray ScreenPointToRay(Vec2 screenPoint, Vec2 screenSize) const;
    // x, y in screen pixels; z = distance in front of the camera (negative = behind).
    Vec3 WorldToScreenPoint(Vec3 world, Vec2 screenSize) const;
    // Where a point `local` of the camera's space (z in front) lands before the field of view
    // applies: its direction (x / z, y / z) turned by the roll, in the screen's axes (y up).
    // The screen spans +-aspect x tan(fov / 2) across and +-tan(fov / 2) up.
    Vec2 RolledDirection(Vec3 local) const;
    // Width / height of the picture on a screen of this size.
    float AspectFor(Vec2 screenSize) const;
};

}  // namespace bg::engine
