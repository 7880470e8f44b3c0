// The board's tappable markers: the ring on a checker that may move, the glow on a
// destination point and the bear-off arrow. All are glow-coloured with a dark edge (the
// "marker" picture), so they stand out on light and dark checkers alike, and are drawn as
// overlays reaching through a stack of three layers of checkers, so a marker under a stack
// stays seen while the cup held over the board hides it.
#pragma once

#include "game/models/Model.h"

namespace bg::models {

// A flat ring the size of a checker, lying just above its origin (placed on a checker's
// top face). Materials: the template's own look; see CheckerMarkerMaterials for the
// selected and unselected looks.
Model MakeCheckerMarker();
engine::Material CheckerMarkerSelectedMaterial();
engine::Material CheckerMarkerUnselectedMaterial();
// A glowing tapered strip on a point: from its origin (the point's base on the board's
// edge) along +z towards the middle line, lying just above its origin.
Model MakePointMarker();
// The hinted destination: the selected checker marker's colour.
engine::Material PointMarkerHintedMaterial();
// An arrow lying flat, pointing along +x, centred on its origin.
Model MakeBearArrow();

}  // namespace bg::models
