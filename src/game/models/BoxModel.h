// The backgammon box: the base with frame, felt, 24 points, the bar and two bear-off trays
// on each side (the game uses the pair at x = +0.275), and the lid, the box's other half.
#pragma once

#include "game/models/Model.h"

namespace bg::models {

// Materials: light points, dark points, felt, wood, tray floor.
Model MakeBoxBase();
// In the lid's own frame with its origin on the hinge (kLidHingePosition): placed there
// with x angle kLidClosedAngleX it covers the board; with kLidOpenAngleX it lies open
// beyond the far edge with its felt facing up. Materials: wood, felt, inlay.
Model MakeBoxLid();

// The x of point `point`'s centre line, as the checker layout places it.
float PointCentreX(int point);

}  // namespace bg::models
