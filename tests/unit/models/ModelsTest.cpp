// The generated models keep the promises the scene relies on: sizes, facing, dice faces,
// the lid's hinge angles and the places of points, cup and dice.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <string>

#include "engine/Math.h"
#include "engine/MeshRenderer.h"
#include "engine/Scene.h"
#include "game/models/BoxModel.h"
#include "game/models/GameModels.h"
#include "game/models/MarkerModels.h"
#include "game/models/PieceModels.h"
#include "game/models/ScenePoses.h"

namespace bg::models {
namespace {

using engine::Vec3;

const GameModels& Models() {
    // Built at the first call and shared read-only by the tests, so references into it stay valid
    // for the whole run.
    static const GameModels models = GameModels::Make();
    return models;
}

Vec3 Rotated(Vec3 euler, Vec3 v) {
    return engine::QuatFromEuler(euler) * v;
}

TEST(ModelsTest, CheckerBoundingBoxMatchesTheLayoutAndClearsTheBar) {
    engine::Scene scene({});
    auto& checker = AddModelObject(scene, "Checker", Models().checker, nullptr, Tappable::No, true);
    const engine::Bounds bounds = checker.GetComponent<engine::MeshRenderer>()->WorldBounds();
    // The measured width, not the constant, goes into the layout checks below, so a change to the
    // mesh alone is noticed.
    const float w = bounds.Size().x;
    EXPECT_NEAR(w, 0.0323f, 0.0002f);
    EXPECT_NEAR(bounds.Size().y, 0.0075f, 0.0005f);
    EXPECT_NEAR(bounds.Size().z, w, 1e-5f);
    // Points 5 and 6 sit on either side of the bar without touching it.
    EXPECT_GE(0.2f - 5 * w - w / 2, kBarHalfX);
    // With w = 0.0323 the inner edges lie at 0.2 - 0.1615 - 0.01615 = 0.02235 and -0.0384 +
    // 0.01615 = -0.02225, so the bar's half width may be at most about 0.022.
    EXPECT_LE(-0.0384f + w / 2, -kBarHalfX);
    // A checker's underside rests on the felt at the layout's height.
    EXPECT_NEAR(-0.0306f - bounds.Size().y / 2, kFeltY, 0.0015f);
}

TEST(ModelsTest, EveryTriangleFacesAlongItsNormalsAndSubmeshesMatchMaterials) {
    const GameModels& m = Models();
    const std::pair<const char*, const Model*> models[] = {
        {"box base", &m.boxBase},
        {"box lid", &m.boxLid},
        {"checker", &m.checker},
        {"die", &m.die},
        {"cup", &m.cup},
        {"trophy", &m.trophy},
        {"checker marker", &m.checkerMarker},
        {"point marker", &m.pointMarker},
        {"bear arrow", &m.bearArrow},
    };
    for (const auto& [name, model] : models) {
        SCOPED_TRACE(name);
        const engine::Mesh& mesh = *model->mesh;
        ASSERT_FALSE(mesh.indices.empty());
        // The triangle loop reads three indices at a time; an incomplete last triangle would take
        // it past the end.
        ASSERT_EQ(mesh.indices.size() % 3, 0u);
        EXPECT_EQ(mesh.SubmeshCount(), model->materials.size());
        // Submeshes must follow one another in the index buffer without gap or overlap: if the
        // first has 36 indices, the second must start at 36. The sum at the end must equal the
        // buffer's size, so no index is left undrawn.
        uint32_t covered = 0;
        for (size_t i = 0; i < mesh.SubmeshCount(); ++i) {
            EXPECT_EQ(mesh.SubmeshAt(i).firstIndex, covered);
            covered += mesh.SubmeshAt(i).indexCount;
        }
        EXPECT_EQ(covered, mesh.indices.size());
        int wrong = 0;
        for (size_t t = 0; t < mesh.indices.size(); t += 3) {
            for (int k = 0; k < 3; ++k) {
                // Stops the test before an index out of range is used to read a vertex below.
                ASSERT_LT(mesh.indices[t + k], mesh.vertices.size());
            }
            const auto& a = mesh.vertices[mesh.indices[t]];
            const auto& b = mesh.vertices[mesh.indices[t + 1]];
            const auto& c = mesh.vertices[mesh.indices[t + 2]];
            // The cross product of two edges points to the side from which a, b, c run
            // counter-clockwise, so the winding order decides its direction. Its length is twice
            // the triangle's area.
            const Vec3 face = glm::cross(b.position - a.position, c.position - a.position);
            // Without an area there is no direction, and the zero dot product would be counted as
            // wrong.
            if (glm::length(face) < 1e-12f) {
                continue;  // degenerate triangles at a lathe's axis
            }
            // Only the sign of the dot product matters, so the sum needs no normalizing.
            const Vec3 normal = a.normal + b.normal + c.normal;
            // Counted rather than expected one by one, so a reversed model gives one failure and
            // not one for each triangle.
            wrong += glm::dot(face, normal) <= 0.0f ? 1 : 0;
        }
        EXPECT_EQ(wrong, 0) << "triangles facing against their normals";
    }
}

TEST(ModelsTest, EachFaceRotationOfTheThrowPutsItsValueOnTop) {
    // Euler angles in degrees, with the entry for a value at index value - 1. The first leaves the
    // die as modelled, so 1 is on top; the last turns it upside down, so 6 lies on the opposite
    // face.
    const Vec3 rotations[] = {{0, 0, 0},     {90, 0, 0},      {180, 270, 270},
                              {0, 270, 270}, {270, 270, 270}, {0, 0, 180}};
    const engine::Mesh& die = *Models().die.mesh;
    // The pips are submesh 1: one square of four vertices each, lying on its face.
    const engine::Submesh pips = die.SubmeshAt(1);
    std::vector<uint32_t> corners(die.indices.begin() + pips.firstIndex,
                                  die.indices.begin() + pips.firstIndex + pips.indexCount);
    // Two triangles name a square's four vertices with six indices, so the repeats are dropped.
    // After sorting, each run of four is one pip, which relies on a pip's vertices being stored
    // next to each other.
    std::sort(corners.begin(), corners.end());
    corners.erase(std::unique(corners.begin(), corners.end()), corners.end());
    // 1 + 2 + 3 + 4 + 5 + 6 = 21 pips, so 84 vertices. The loop below steps through them in fours
    // and must not start on any other count.
    ASSERT_EQ(corners.size(), 21u * 4u);
    for (int value = 1; value <= 6; ++value) {
        SCOPED_TRACE("value " + std::to_string(value));
        const Vec3 euler = rotations[value - 1];
        int onTop = 0;
        for (size_t q = 0; q < corners.size(); q += 4) {
            Vec3 centre{0.0f};
            for (size_t k = 0; k < 4; ++k) {
                centre += die.vertices[corners[q + k]].position * 0.25f;
            }
            // A pip is flat, so the normal of its first corner stands for all four.
            const Vec3 n = Rotated(euler, die.vertices[corners[q]].normal);
            const Vec3 p = Rotated(euler, centre);
            // A pip counts when it faces up, within about 8 degrees, and its centre is at the
            // height of the top face, half a die above the middle.
            if (n.y > 0.99f && p.y > kDieSize * 0.49f) {
                ++onTop;
            }
        }
        EXPECT_EQ(onTop, value);
    }
    // The body's edges are rounded: no body vertex reaches a corner of the cube.
    const engine::Submesh body = die.SubmeshAt(0);
    // A sharp cube's corner is 0.5 * sqrt(3) = 0.866 die sizes from the centre; the limit below is
    // 95% of that, about 0.823.
    float farthest = 0.0f;
    for (uint32_t i = body.firstIndex; i < body.firstIndex + body.indexCount; ++i) {
        farthest = std::max(farthest, glm::length(die.vertices[die.indices[i]].position));
    }
    EXPECT_LT(farthest, kDieSize * 0.5f * std::sqrt(3.0f) * 0.95f);
    // A cube of kDieSize; the pips lie a hair above its faces.
    EXPECT_NEAR(die.bounds.Size().x, kDieSize, 0.0005f);
}

TEST(ModelsTest, LidCoversTheBoardClosedAndLiesBeyondTheFarEdgeOpen) {
    const engine::Bounds lid = Models().boxLid.mesh->bounds;
    // The rotation is applied first and the move to the hinge second, so the lid turns about its
    // mesh's origin. Swapping the factors would swing it round the scene's origin instead.
    auto placed = [&](float angleX) {
        const engine::Mat4 world = glm::translate(engine::Mat4(1.0f), kLidHingePosition) *
                                   glm::mat4_cast(engine::QuatFromEuler({angleX, 0, 0}));
        return lid.Transformed(world);
    };
    // Closed, the lid has the same footprint as the box, and its lowest point is not below the top
    // of the frame, so it does not cut into the base.
    const engine::Bounds closed = placed(kLidClosedAngleX);
    EXPECT_NEAR(closed.min.x, -kBoxHalfX, 1e-4f);
    EXPECT_NEAR(closed.max.x, kBoxHalfX, 1e-4f);
    EXPECT_NEAR(closed.min.z, -kBoxHalfZ, 1e-4f);
    EXPECT_NEAR(closed.max.z, kBoxHalfZ, 1e-4f);
    EXPECT_GE(closed.min.y, kFrameTopY);
    // The far edge is at +z. Open, the whole lid lies behind it and rises at most a millimetre
    // above the frame.
    const engine::Bounds open = placed(kLidOpenAngleX);
    EXPECT_GE(open.min.z, kBoxHalfZ - 1e-4f);
    EXPECT_LE(open.max.y, kFrameTopY + 0.001f);
    // The lid's felt (submesh 1) faces down when closed and up when open.
    const engine::Mesh& mesh = *Models().boxLid.mesh;
    const engine::Submesh felt = mesh.SubmeshAt(1);
    // One normal stands for the whole felt, which is enough as long as the felt is flat.
    const Vec3 normal = mesh.vertices[mesh.indices[felt.firstIndex]].normal;
    EXPECT_LT(Rotated({kLidClosedAngleX, 0, 0}, normal).y, -0.99f);
    EXPECT_GT(Rotated({kLidOpenAngleX, 0, 0}, normal).y, 0.99f);
}

TEST(ModelsTest, UprightCupRestsOnTheFeltAndCoversBothDice) {
    const engine::Bounds cup = Models().cup.mesh->bounds;
    // These are the mesh's own coordinates, without kCupPosition, so the cup is modelled with its
    // lowest point at felt height.
    EXPECT_NEAR(cup.min.y, kFeltY, 1e-4f);
    for (const Vec3 die : {kDicePosition0, kDicePosition1}) {
        // Distance between the centres plus half the diagonal of the die's square, so the die fits
        // under the cup however it is turned about the vertical. The check below leaves 3 mm to
        // the cup's radius.
        const float reach =
            std::hypot(die.x - kCupPosition.x, die.z - kCupPosition.z) + kDieSize * std::sqrt(0.5f);
        EXPECT_LT(reach, kCupRadius - 0.003f);
        EXPECT_NEAR(die.y - kDieSize / 2, kFeltY, 1e-5f);
    }
    // Dice and cup stay inside player 1's half of the field, clear of the bar.
    EXPECT_GT(kCupPosition.x - kCupRadius, kBarHalfX);
    EXPECT_LT(kCupPosition.x + kCupRadius, kFieldHalfX);
}

TEST(ModelsTest, PointsFollowTheCheckerLayout) {
    const float w = kCheckerDiameter;
    // The first and last point of each quarter. Points 0 to 11 run towards -x and 12 to 23 back
    // towards +x, one checker width apart: with w about 0.0323, point 5 lands near 0.0385, just
    // beside the bar.
    const std::pair<int, float> expected[] = {
        {0, 0.2f},   {5, 0.2f - 5 * w},   {6, -0.0384f}, {11, -0.0384f - 5 * w},
        {12, -0.2f}, {17, -0.2f + 5 * w}, {18, 0.0384f}, {23, 0.0384f + 5 * w}};
    for (const auto& [point, x] : expected) {
        EXPECT_NEAR(PointCentreX(point), x, 1e-6f) << "point " << point;
    }
    for (int p = 0; p < 24; ++p) {
        // The two halves mirror each other about x = 0, so one pair of limits serves both.
        const float x = std::abs(PointCentreX(p));
        EXPECT_GE(x - w / 2, kBarHalfX - 1e-4f) << "point " << p;
        EXPECT_LE(x + w / 2, kFieldHalfX + 1e-4f) << "point " << p;
    }
    // The trays hold a checker at x = 0.275 inside their walls.
    EXPECT_LE(kTrayCentreX - kTrayHalfX, 0.275f - w / 2);
    // With w about 0.0323 the tray has to reach at least from 0.259 to 0.291.
    EXPECT_GE(kTrayCentreX + kTrayHalfX, 0.275f + w / 2);
    // A checker in the tray has its centre at -0.0372, so the floor is half a thickness lower.
    EXPECT_NEAR(kTrayFloorY, -0.0372f - kCheckerThickness / 2, 0.001f);
}

TEST(ModelsTest, FeltDarkensAtItsWallsAndTheTableAroundTheBox) {
    // The felt (submesh 2 of the base): darkest at the walls, fully lit in the open.
    const engine::Mesh& base = *Models().boxBase.mesh;
    const engine::Submesh felt = base.SubmeshAt(2);
    // Each starts at the value that fails its final check, so if no vertex is found at a wall or
    // in the open, the test fails instead of passing unnoticed.
    float atWall = 1.0f;
    float open = 0.0f;
    for (uint32_t i = felt.firstIndex; i < felt.firstIndex + felt.indexCount; ++i) {
        const engine::Vertex& v = base.vertices[base.indices[i]];
        // Looks at the two walls across z only; the bar and the side walls count just for the open
        // area below.
        const bool onWall = std::abs(std::abs(v.position.z) - kFieldHalfZ) < 1e-5f;
        // Farther than 1.6 cm (the occlusion's reach) from every wall.
        constexpr float kReach = 0.016f;
        const float x = std::abs(v.position.x);
        const bool inOpen = std::abs(v.position.z) <= kFieldHalfZ - kReach &&
                            x >= kBarHalfX + kReach && x <= kFieldHalfX - kReach;
        if (onWall) {
            atWall = std::min(atWall, v.color.r);
        }
        if (inOpen) {
            open = std::max(open, v.color.r);
            EXPECT_FLOAT_EQ(v.color.r, 1.0f);
        }
    }
    EXPECT_LT(atWall, 0.7f);
    EXPECT_FLOAT_EQ(open, 1.0f);
    // The table lies at the box's foot, round its footprint, and fades out far away.
    const engine::Mesh& table = *Models().table.mesh;
    EXPECT_NEAR(table.bounds.max.y, kBoxBottomY, 1e-6f);
    EXPECT_GT(table.bounds.max.x, 1.0f);
    EXPECT_GT(table.bounds.max.z, 1.0f);
    for (const engine::Vertex& v : table.vertices) {
        // The small margin lets vertices exactly on the footprint's edge count as outside, since
        // the table's opening begins there.
        const bool underBox = std::abs(v.position.x) < kBoxHalfX - 1e-4f &&
                              std::abs(v.position.z) < kBoxHalfZ - 1e-4f;
        EXPECT_FALSE(underBox) << "table drawn under the box";
        if (glm::length(engine::Vec2{v.position.x, v.position.z}) > 2.0f) {
            EXPECT_LT(v.color.r, 0.1f);
        }
    }
}

TEST(ModelsTest, PiecesCastShadowsAndMarkersDrawOverEverything) {
    const GameModels& m = Models();
    for (const Model* piece : {&m.checker, &m.die, &m.cup, &m.trophy}) {
        EXPECT_TRUE(piece->castsShadow);
    }
    for (const Model* surface : {&m.boxBase, &m.boxLid, &m.table}) {
        EXPECT_FALSE(surface->castsShadow);
    }
    // The two functions give the materials for a marker's selected and unselected states, so they
    // must keep the same overlay setting as the material the model starts with.
    for (const engine::Material& material :
         {m.checkerMarker.materials.at(0), m.pointMarker.materials.at(0),
          m.bearArrow.materials.at(0), CheckerMarkerSelectedMaterial(),
          CheckerMarkerUnselectedMaterial()}) {
        SCOPED_TRACE(material.name);
        EXPECT_TRUE(material.overlay);
        EXPECT_EQ(material.texture, "marker");
    }
    // Both die materials show the pip picture: a side's pair may put either on the body.
    EXPECT_EQ(m.die.materials.at(0).texture, "pip");
    EXPECT_EQ(m.die.materials.at(1).texture, "pip");
    engine::Scene scene({});
    // Goes through a scene object to show that the model's flag reaches the renderer, which the
    // checks above do not cover.
    auto& checker = AddModelObject(scene, "Checker", m.checker, nullptr, Tappable::No, true);
    EXPECT_TRUE(checker.GetComponent<engine::MeshRenderer>()->castShadows);
}

}  // namespace
}  // namespace bg::models
