// The outline edges the edge smoothing draws: creases and borders always, edges between
// faces at a small angle as silhouette candidates, none inside flat areas.
#include <gtest/gtest.h>

#include "backends/desktop/MeshEdges.h"
#include "game/models/MeshBuilder.h"

namespace bg::platform::desktop {
namespace {

int Creases(const std::vector<MeshEdge>& edges) {
    int n = 0;
    for (const MeshEdge& edge : edges) {
        n += edge.crease ? 1 : 0;
    }
    return n;
}

TEST(MeshEdgesTest, BoxesCreaseAtTheirTwelveEdgesAndFlatGridsOnlyAtTheirBorder) {
    models::MeshBuilder box;
    box.AddBox({-1, -1, -1}, {1, 1, 1});  // faces with vertices of their own
    const auto boxEdges = FindMeshEdges(box.Build());
    EXPECT_EQ(boxEdges.size(), 12u);
    EXPECT_EQ(Creases(boxEdges), 12);

    models::MeshBuilder grid;
    grid.AddGridY({0, 1, 2, 3}, {0, 1, 2}, 0);  // 3 x 2 cells
    const auto gridEdges = FindMeshEdges(grid.Build());
    EXPECT_EQ(gridEdges.size(), 10u) << "only the border: 3 + 3 + 2 + 2 cell sides";
    EXPECT_EQ(Creases(gridEdges), 10);
}

TEST(MeshEdgesTest, ARoundSideGivesSilhouetteCandidatesWithBothNormals) {
    // A closed cylinder: flat caps (borders with the side: creases) and a round side whose
    // segments meet at 360 / 24 = 15 degrees.
    models::MeshBuilder cylinder;
    cylinder.AddLathe({{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 24);
    const auto edges = FindMeshEdges(cylinder.Build());
    int sideSeams = 0;
    for (const MeshEdge& edge : edges) {
        const bool vertical = std::abs(edge.a.y - edge.b.y) > 0.5f;
        if (vertical) {
            ++sideSeams;
            EXPECT_FALSE(edge.crease);
            EXPECT_LT(glm::dot(edge.normalA, edge.normalB), 0.99f);
        }
    }
    EXPECT_EQ(sideSeams, 24);
    EXPECT_EQ(Creases(edges), 48) << "the two rims";
    EXPECT_EQ(edges.size(), 72u) << "no edge inside the flat caps";
}

}  // namespace
}  // namespace bg::platform::desktop
