// The playing pieces: a checker, a die, the dice cup and the trophy.
#pragma once

#include "game/models/Model.h"

namespace bg::models {

// A bevelled disc with a groove on its faces, centred on its origin, lying flat: its
// bounding box is kCheckerDiameter wide and kCheckerThickness high. One material, white;
// the scene sets each copy's colour.
Model MakeChecker();
// A cube of kDieSize centred on its origin with pips; face 1 up (+y), 6 down, 2 towards
// -z, 5 towards +z, 3 towards +x, 4 towards -x, so that turning it by the face rotation
// of a value (x, y, z Euler angles applied z, x, y) brings that value on top.
// Submesh 0 is the body, submesh 1 the pips; materials white body with black pips.
Model MakeDie();
// The upright cup, opening down; its rim touches the felt when its origin is at height 0.
Model MakeCup();
// A golden cup on a plinth, standing on its origin.
Model MakeTrophy();

}  // namespace bg::models
