// Places, sizes and camera poses that only the scene gives: where the box, the cup, the
// dice, the bear-off arrow and the trophy stand, how the lid turns, and the camera of the
// menu and of the two match views. World units; angles in degrees (x, y, z Euler angles,
// applied z, then x, then y). The board lies in the x-z plane with y up; the bar is x = 0,
// the near half (points 0-11) has negative z, the trays lie at x = 0.275.
#pragma once

#include "engine/Math.h"

namespace bg::models {

// --- The box --------------------------------------------------------------------------
// Height of the felt the checkers lie on (a checker's centre rests half a thickness above).
inline constexpr float kFeltY = -0.0352f;
// Top of the frame and of the bar; the lid's rim closes onto it.
inline constexpr float kFrameTopY = 0.0f;
inline constexpr float kBoxBottomY = -0.056f;
inline constexpr float kBoxHalfX = 0.325f;
inline constexpr float kBoxHalfZ = 0.245f;
// Half widths of the bar and of the playing field (the points' outer edge), and the
// distance from the middle line to the points' base.
inline constexpr float kBarHalfX = 0.0215f;
inline constexpr float kFieldHalfX = 0.2165f;
inline constexpr float kFieldHalfZ = 0.2235f;
inline constexpr float kPointLength = 0.178f;
// Bear-off trays: centred on x = 0.275, floor below the felt.
inline constexpr float kTrayCentreX = 0.275f;
inline constexpr float kTrayHalfX = 0.029f;
inline constexpr float kTrayFloorY = -0.0412f;
inline constexpr float kTrayInnerZ = 0.029f;
// Lid: hinged on the far edge of the frame top; x angle 90 closes it, 270 opens it.
inline constexpr engine::Vec3 kLidHingePosition{0.0f, kFrameTopY, kBoxHalfZ};
inline constexpr float kLidClosedAngleX = 90.0f;
inline constexpr float kLidOpenAngleX = 270.0f;
inline constexpr float kLidDepth = 0.03f;

// --- Checkers and dice ------------------------------------------------------------------
inline constexpr float kCheckerDiameter = 0.0323f;
inline constexpr float kCheckerThickness = 0.0075f;
inline constexpr engine::Color kWhiteCheckerColor{0.95f, 0.95f, 0.95f, 1.0f};
inline constexpr engine::Color kBlackCheckerColor{0.10f, 0.09f, 0.09f, 1.0f};
// Dice are drawn large enough to read at a glance from view 0 on a small screen.
inline constexpr float kDieSize = 0.032f;
// The doubling cube, a little smaller than a die. It stands on the bar's frame: in its middle
// while in the middle, at the owner's end of the bar once owned; in match play the checkers
// on the bar keep this far from the bar's middle.
inline constexpr float kCubeSize = 0.026f;
inline constexpr engine::Vec3 kCubeCentrePosition{0.0f, kFrameTopY + 0.5f * kCubeSize, 0.0f};
inline constexpr float kCubeOwnedZ = 0.232f;  // player 1's end is -z, player 2's +z
inline constexpr float kBarCubeRoom = 0.018f;
// Player 1's dice places (the scene's dicePos); x is mirrored for player 2.
inline constexpr engine::Vec3 kDicePosition0{0.096f, kFeltY + kDieSize * 0.5f, 0.0f};
inline constexpr engine::Vec3 kDicePosition1{0.134f, kFeltY + kDieSize * 0.5f, 0.0f};
// Player 1's cup place (the scene's cup position). The cup is drawn upright with no
// rotation and its rim reaches the felt when the cup's origin is at height 0.
inline constexpr engine::Vec3 kCupPosition{0.115f, 0.0f, 0.0f};
inline constexpr float kCupHeight = 0.072f;
inline constexpr float kCupRadius = 0.052f;

// --- Markers and trophy -----------------------------------------------------------------
// Player 1's bear-off arrow place, above the frame beside the tray; it points to +x.
inline constexpr engine::Vec3 kBearArrowPosition{0.262f, 0.03f, -0.126f};
inline constexpr engine::Vec3 kTrophyPosition{0.0f, 0.005f, 0.0f};

// --- Camera -----------------------------------------------------------------------------
inline constexpr float kCameraFieldOfViewY = 50.0f;
// Menu: the closed box seen from the front right, orbiting about this point.
inline constexpr engine::Vec3 kMenuOrbitCentre{0.115f, 0.0f, 0.0f};
inline constexpr engine::Vec3 kMenuCameraPosition{0.60f, 0.40f, -0.60f};
inline constexpr engine::Vec3 kMenuCameraRotation{28.0f, -39.0f, 0.0f};
// View 0: from player 1's side, looking down at the whole board.
inline constexpr engine::Vec3 kView0CameraPosition{0.0f, 0.56f, -0.176f};
inline constexpr engine::Vec3 kView0CameraRotation{75.0f, 0.0f, 0.0f};
// View 1: straight from above.
inline constexpr engine::Vec3 kView1CameraPosition{0.0f, 0.74f, 0.0f};
inline constexpr engine::Vec3 kView1CameraRotation{90.0f, 0.0f, 0.0f};

}  // namespace bg::models
