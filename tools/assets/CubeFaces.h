// CubeFaces: the pictures of the doubling cube's six faces, cube-2 .. cube-64: each value in
// dark stroked digits on the cube's ivory, drawn in code on an IconCanvas.
#pragma once

#include "IconCanvas.h"

namespace cube_faces {

// The face values, in the order the cube model takes them.
inline constexpr int kValues[] = {2, 4, 8, 16, 32, 64};

// Paints the face of `value` over the whole canvas.
void Draw(IconCanvas& canvas, int value);

}  // namespace cube_faces
