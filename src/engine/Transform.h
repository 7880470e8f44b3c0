// Position, rotation and scale of a scene object relative to its parent, and the world
// values derived from them. Local values are plain fields; world values are computed.
#pragma once

#include "engine/Math.h"

namespace bg::engine {

class SceneObject;

class Transform {
public:
    Vec3 localPosition{0.0f};
    Quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 localScale{1.0f};

    explicit Transform(SceneObject& owner) : owner_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    Vec3 Position() const;
    void SetPosition(Vec3 world);
    Quat Rotation() const;
    void SetRotation(Quat world);
    Vec3 EulerAngles() const { return EulerFromQuat(Rotation()); }
    void SetEulerAngles(Vec3 degrees) { SetRotation(QuatFromEuler(degrees)); }
    Vec3 LocalEulerAngles() const { return EulerFromQuat(localRotation); }
    void SetLocalEulerAngles(Vec3 degrees) { localRotation = QuatFromEuler(degrees); }
    // Turns position and orientation about the world axis through `point`.
    void RotateAround(Vec3 point, Vec3 axis, float degrees);

    Mat4 LocalMatrix() const;
    Mat4 WorldMatrix() const;
    // Copies the local values of another transform (the owner and parent stay).
    void CopyLocal(const Transform& other);

private:
    SceneObject* owner_;
};

}  // namespace bg::engine
