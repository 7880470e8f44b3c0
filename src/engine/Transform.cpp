/*
 * Converts between an object's local values and world space by walking up the parent chain.
 * Getters combine the ancestors' values with the local ones, and setters apply the inverse of the
 * parent's. Nothing is cached, so each world call recurses to the root.
 */
#include "engine/Transform.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/SceneObject.h"

namespace bg::engine {

Mat4 Transform::LocalMatrix() const {
    // translate * rotate * scale, built directly.
    const Mat3 rotation = glm::mat3_cast(localRotation);
    Mat4 matrix(1.0f);
    // Scaling the columns of the rotation scales along the object's own axes before it turns.
    matrix[0] = Vec4(rotation[0] * localScale.x, 0.0f);
    matrix[1] = Vec4(rotation[1] * localScale.y, 0.0f);
    matrix[2] = Vec4(rotation[2] * localScale.z, 0.0f);
    matrix[3] = Vec4(localPosition, 1.0f);
    return matrix;
}

Mat4 Transform::WorldMatrix() const {
    const SceneObject* parent = owner_->Parent();
    if (parent == nullptr) {
        return LocalMatrix();
    }
    return parent->transform.WorldMatrix() * LocalMatrix();
}

Vec3 Transform::Position() const {
    const SceneObject* parent = owner_->Parent();
    if (parent == nullptr) {
        return localPosition;
    }
    return Vec3(parent->transform.WorldMatrix() * Vec4(localPosition, 1.0f));
}

void Transform::SetPosition(Vec3 world) {
    const SceneObject* parent = owner_->Parent();
    if (parent == nullptr) {
        localPosition = world;
        return;
    }
    // Inverting needs every ancestor's scale to be nonzero on each axis.
    localPosition = Vec3(glm::inverse(parent->transform.WorldMatrix()) * Vec4(world, 1.0f));
}

Quat Transform::Rotation() const {
    const SceneObject* parent = owner_->Parent();
    if (parent == nullptr) {
        return localRotation;
    }
    return parent->transform.Rotation() * localRotation;
}

void Transform::SetRotation(Quat world) {
    const SceneObject* parent = owner_->Parent();
    if (parent == nullptr) {
        localRotation = world;
        return;
    }
    // Renormalizing keeps rounding errors from building up over repeated calls.
    localRotation = glm::normalize(glm::inverse(parent->transform.Rotation()) * world);
}

// For point (1,0,0), the z axis and 90 degrees, a position of (2,0,0) goes to (1,1,0). The axis
// needs no unit length but must not be zero.
void Transform::RotateAround(Vec3 point, Vec3 axis, float degrees) {
    const Quat turn = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
    SetPosition(point + turn * (Position() - point));
    SetRotation(glm::normalize(turn * Rotation()));
}

void Transform::CopyLocal(const Transform& other) {
    localPosition = other.localPosition;
    localRotation = other.localRotation;
    localScale = other.localScale;
}

}  // namespace bg::engine
