// The playing pieces: a checker, a die, the dice cup, the doubling cube and the trophy. All
// cast shadows.
#pragma once

#include "game/models/Model.h"

namespace bg::models {

// A bevelled disc with a groove on its faces, centred on its origin, lying flat: its
// bounding box is kCheckerDiameter wide and kCheckerThickness high. One material, white
// with the faint "checker" pattern on top; the scene sets each copy's colour.
Model MakeChecker();
// A cube of kDieSize with rounded edges centred on its origin with pips; face 1 up (+y), 6
// down, 2 towards -z, 5 towards +z, 3 towards +x, 4 towards -x, so that turning it by the
// face rotation of a value (x, y, z Euler angles applied z, x, y) brings that value on top.
// Submesh 0 is the body, submesh 1 the pips (one square per pip showing the "pip"
// picture's disc); materials white body with black pips.
Model MakeDie();
// The doubling cube: a cube of kCubeSize with rounded edges centred on its origin, each face
// showing its value's picture (cube-2 .. cube-64): 64 up (+y), 2 towards +z, 4 down, 8
// towards -z, 16 towards +x, 32 towards -x, each upright to a player on the -z side once the
// cube is turned by CubeFaceRotation of its value. Submesh 0 is the body, 1 to 6 the faces.
Model MakeDoublingCube();
// The Euler angles (degrees) that bring the face of `value` on top, read from the -z side.
engine::Vec3 CubeFaceRotation(int value);
// The upright cup, opening down; its rim touches the felt when its origin is at height 0.
Model MakeCup();
// A golden cup on a plinth, standing on its origin.
Model MakeTrophy();

}  // namespace bg::models
