// Edge finding.
#include "backends/desktop/MeshEdges.h"

#include <cmath>
#include <cstdint>
#include <map>
#include <tuple>

namespace bg::platform::desktop {

namespace {

using engine::Vec3;

// Faces closer to parallel than this are one flat surface.
constexpr float kFlatCos = 0.9998f;

using PointKey = std::tuple<int64_t, int64_t, int64_t>;

// Turns a position into whole-number grid steps, so that nearly equal points compare equal as map
// keys. For example x = 1.0 and x = 1.000002 both round to 100000.
PointKey KeyOf(Vec3 p) {
    // A hundredth of a millimetre in scene units (a metre): far below any detail of the models.
    constexpr float kWeld = 1e5f;
    return {std::llround(p.x * kWeld), std::llround(p.y * kWeld), std::llround(p.z * kWeld)};
}

// Gathers what is known of one welded edge: `faces` counts every face on it, while `normals` keeps
// those of the first two only.
struct EdgeFaces {
    Vec3 a, b;
    Vec3 normals[2];
    int faces = 0;
};

}  // namespace

std::vector<MeshEdge> FindMeshEdges(const engine::Mesh& mesh) {
    std::map<PointKey, uint32_t> welded;
    std::vector<uint32_t> pointOf(mesh.vertices.size());
    for (size_t i = 0; i < mesh.vertices.size(); ++i) {
        // An existing entry is left alone, so vertices at one place share the number given to the
        // first of them. The size is read before the insertion, which numbers new points 0, 1, 2
        // and so on.
        pointOf[i] =
            welded
                .try_emplace(KeyOf(mesh.vertices[i].position), static_cast<uint32_t>(welded.size()))
                .first->second;
    }
    std::map<std::pair<uint32_t, uint32_t>, EdgeFaces> edges;
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const uint32_t corner[3] = {mesh.indices[t], mesh.indices[t + 1], mesh.indices[t + 2]};
        const Vec3 p0 = mesh.vertices[corner[0]].position;
        const Vec3 cross = glm::cross(mesh.vertices[corner[1]].position - p0,
                                      mesh.vertices[corner[2]].position - p0);
        // A triangle without area has no direction to normalise; it is not counted as a face of
        // its edges either.
        if (glm::length(cross) < 1e-12f) {
            continue;  // degenerate
        }
        const Vec3 normal = glm::normalize(cross);
        for (int k = 0; k < 3; ++k) {
            const uint32_t from = corner[k];
            const uint32_t to = corner[(k + 1) % 3];
            const uint32_t pa = pointOf[from];
            const uint32_t pb = pointOf[to];
            if (pa == pb) {
                continue;
            }
            // Neighbouring faces usually walk a shared edge in opposite directions; putting the
            // smaller number first makes 7 to 3 and 3 to 7 the same entry.
            EdgeFaces& edge = edges[{std::min(pa, pb), std::max(pa, pb)}];
            if (edge.faces == 0) {
                edge.a = mesh.vertices[from].position;
                edge.b = mesh.vertices[to].position;
            }
            if (edge.faces < 2) {
                edge.normals[edge.faces] = normal;
            }
            ++edge.faces;
        }
    }
    const float creaseCos = std::cos(kCreaseDegrees * 3.1415927f / 180.0f);
    std::vector<MeshEdge> result;
    for (const auto& [key, edge] : edges) {
        if (edge.faces == 1) {
            result.push_back({edge.a, edge.b, edge.normals[0], edge.normals[0], true});
            continue;
        }
        const float cosine = glm::dot(edge.normals[0], edge.normals[1]);
        // A larger cosine means a flatter joint. A box's 90 degree edge gives 0, below creaseCos
        // (about 0.766), and is a crease; a 20 degree bend gives about 0.94 and is kept with
        // `crease` false. With three or more faces the cosine covers just two of them, so the edge
        // is kept as a crease whatever it says.
        if (edge.faces == 2 && cosine > kFlatCos) {
            continue;
        }
        result.push_back({edge.a, edge.b, edge.normals[0], edge.normals[1],
                          edge.faces > 2 || cosine < creaseCos});
    }
    return result;
}

}  // namespace bg::platform::desktop
