// The backgammon box: the base with frame, felt, 24 points, the bar and two bear-off trays
// on each side (the game uses the pair at x = +0.275), the lid, the box's other half, and
// the table the box stands on. Wood, felt and points are textured ("wood", "felt",
// "point"); the floors are darkened near their walls (baked into the vertex colours).
#pragma once

#include "game/models/Model.h"

namespace bg::models {

// Materials: light points, dark points, felt, wood, tray floor.
Model MakeBoxBase();
// In the lid's own frame with its origin on the hinge (kLidHingePosition): placed there
// with x angle kLidClosedAngleX it covers the board; with kLidOpenAngleX it lies open
// beyond the far edge with its felt facing up. Materials: wood, felt, inlay.
Model MakeBoxLid();

// The table top under the box (its surface at the box's bottom), lit round the box and
// fading into the dark further out. Material: table ("table" picture).
Model MakeTable();
// The dark room beyond the table (the camera's clear colour).
inline constexpr engine::Color kRoomColor{0.012f, 0.013f, 0.016f, 1.0f};

// The x of point `point`'s centre line, as the checker layout places it.
float PointCentreX(int point);

}  // namespace bg::models
