// MeshEdges: the edges of a mesh along which its outline can show on screen: creases (faces
// meeting at more than kCreaseDegrees), open borders, and edges between faces at a smaller
// angle, which outline the mesh where one of the two faces turns away from the eye. Edges
// inside flat areas are left out. Positions are welded first, so faces with vertices of their
// own (flat-shaded boxes) still meet.
#pragma once

#include <vector>

#include "engine/Mesh.h"

namespace bg::platform::desktop {

inline constexpr float kCreaseDegrees = 40.0f;

struct MeshEdge {
    engine::Vec3 a, b;
    // The normals of the faces on either side (the same twice on a border).
    engine::Vec3 normalA, normalB;
    bool crease = false;  // always part of the outline (creases and borders)
};

std::vector<MeshEdge> FindMeshEdges(const engine::Mesh& mesh);

}  // namespace bg::platform::desktop
