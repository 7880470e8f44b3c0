// MotionCurves: the arcs the board's pieces travel along, shared by the checkers, the cup and
// the dice: a piece eased from one place to another along the board with a lift in the middle,
// and the cup's turn between two rotations.
#pragma once

#include "engine/Math.h"

namespace bg::engine {
class SceneObject;
}

namespace bg {

// The height of the arc of checkers entering or leaving and of the dice sliding off.
inline constexpr float kPieceLift = 0.15f;

// The rise of an arc at `progress` (0..1) of its way: 0 at both ends, 1 at the middle.
float ArcRise(float progress);

// A coordinate that comes out as not-a-number lands on the target's.
float OrTarget(float value, float target);

// Puts `piece` at `value` (0..1) of its way from `initialPos` to `pos`: eased in (or out)
// along x and z, lifted by `lift` at the middle.
void MovePiece(engine::SceneObject& piece, engine::Vec3 pos, engine::Vec3 initialPos, float value,
               bool easeIn, float lift = kPieceLift);

// Normalised linear interpolation; no sign flip, so the two cup rotations (the same
// orientation with opposite signs) turn the cup in opposite directions.
engine::Quat Nlerp(engine::Quat a, engine::Quat b, float t);

}  // namespace bg
