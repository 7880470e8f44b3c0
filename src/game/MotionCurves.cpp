/*
 * Nothing is kept between calls: a piece is placed outright for the progress it is given, so the
 * caller advances that progress.
 */
#include "game/MotionCurves.h"

#include <algorithm>
#include <cmath>

#include "engine/Easing.h"
#include "engine/SceneObject.h"

namespace bg {

namespace {

constexpr float kPi = 3.1415927f;

}  // namespace

// In float, pi is rounded slightly up, so at progress 1 the sine comes out just below zero; the
// clamp makes the arc end at exactly 0.
float ArcRise(float progress) {
    return std::clamp(std::sin(progress * kPi), 0.0f, 1.0f);
}

float OrTarget(float value, float target) {
    return std::isnan(value) ? target : value;
}

void MovePiece(engine::SceneObject& piece, engine::Vec3 pos, engine::Vec3 initialPos, float value,
               bool easeIn, float lift) {
    const engine::Vec3 d = pos - initialPos;
    auto ease = easeIn ? engine::EaseInSine : engine::EaseOutSine;
    const float dx = ease(0.0f, d.x, value);
    const float dz = ease(0.0f, d.z, value);
    // Height is measured from initialPos.y alone; pos.y is not read, so the piece ends at the
    // height it started from.
    piece.transform.SetPosition({OrTarget(initialPos.x + dx, pos.x),
                                 initialPos.y + lift * ArcRise(value),
                                 OrTarget(initialPos.z + dz, pos.z)});
}

engine::Quat Nlerp(engine::Quat a, engine::Quat b, float t) {
    engine::Quat q(a.w + (b.w - a.w) * t, a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t,
                   a.z + (b.z - a.z) * t);
    return glm::normalize(q);
}

}  // namespace bg
