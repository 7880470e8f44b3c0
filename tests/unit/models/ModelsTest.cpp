// The generated models keep the promises the scene relies on: sizes, facing, dice faces,
// the lid's hinge angles and the places of points, cup and dice.
#include <gtest/gtest.h>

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
    const float w = bounds.Size().x;
    EXPECT_NEAR(w, 0.0323f, 0.0002f);
    EXPECT_NEAR(bounds.Size().y, 0.0075f, 0.0005f);
    EXPECT_NEAR(bounds.Size().z, w, 1e-5f);
    // Points 5 and 6 sit on either side of the bar without touching it.
    EXPECT_GE(0.2f - 5 * w - w / 2, kBarHalfX);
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
        ASSERT_EQ(mesh.indices.size() % 3, 0u);
        EXPECT_EQ(mesh.SubmeshCount(), model->materials.size());
        uint32_t covered = 0;
        for (size_t i = 0; i < mesh.SubmeshCount(); ++i) {
            EXPECT_EQ(mesh.SubmeshAt(i).firstIndex, covered);
            covered += mesh.SubmeshAt(i).indexCount;
        }
        EXPECT_EQ(covered, mesh.indices.size());
        int wrong = 0;
        for (size_t t = 0; t < mesh.indices.size(); t += 3) {
            for (int k = 0; k < 3; ++k) {
                ASSERT_LT(mesh.indices[t + k], mesh.vertices.size());
            }
            const auto& a = mesh.vertices[mesh.indices[t]];
            const auto& b = mesh.vertices[mesh.indices[t + 1]];
            const auto& c = mesh.vertices[mesh.indices[t + 2]];
            const Vec3 face = glm::cross(b.position - a.position, c.position - a.position);
            if (glm::length(face) < 1e-12f) {
                continue;  // degenerate triangles at a lathe's axis
            }
            const Vec3 normal = a.normal + b.normal + c.normal;
            wrong += glm::dot(face, normal) <= 0.0f ? 1 : 0;
        }
        EXPECT_EQ(wrong, 0) << "triangles facing against their normals";
    }
}

TEST(ModelsTest, EachFaceRotationOfTheThrowPutsItsValueOnTop) {
    const Vec3 rotations[] = {{0, 0, 0},     {90, 0, 0},      {180, 270, 270},
                              {0, 270, 270}, {270, 270, 270}, {0, 0, 180}};
    const engine::Mesh& die = *Models().die.mesh;
    for (int value = 1; value <= 6; ++value) {
        SCOPED_TRACE("value " + std::to_string(value));
        const Vec3 euler = rotations[value - 1];
        // Each pip is a disc whose centre vertex comes first; count the pip centres whose
        // normal points up once the die is turned.
        int onTop = 0;
        int pipVertices = 0;
        for (size_t v = 0; v < die.vertices.size(); ++v) {
            const auto& vertex = die.vertices[v];
            if (glm::length(vertex.position) > kDieSize) {
                continue;
            }
            const Vec3 n = Rotated(euler, vertex.normal);
            const Vec3 p = Rotated(euler, vertex.position);
            const bool pipCentre = std::abs(std::abs(glm::dot(vertex.position, vertex.normal)) -
                                            kDieSize * 0.5f) < 0.001f &&
                                   vertex.uv == engine::Vec2(0.5f, 0.5f);
            if (pipCentre) {
                ++pipVertices;
                if (n.y > 0.99f && p.y > kDieSize * 0.49f) {
                    ++onTop;
                }
            }
        }
        EXPECT_EQ(pipVertices, 21);
        EXPECT_EQ(onTop, value);
    }
}

TEST(ModelsTest, LidCoversTheBoardClosedAndLiesBeyondTheFarEdgeOpen) {
    const engine::Bounds lid = Models().boxLid.mesh->bounds;
    auto placed = [&](float angleX) {
        const engine::Mat4 world = glm::translate(engine::Mat4(1.0f), kLidHingePosition) *
                                   glm::mat4_cast(engine::QuatFromEuler({angleX, 0, 0}));
        return lid.Transformed(world);
    };
    const engine::Bounds closed = placed(kLidClosedAngleX);
    EXPECT_NEAR(closed.min.x, -kBoxHalfX, 1e-4f);
    EXPECT_NEAR(closed.max.x, kBoxHalfX, 1e-4f);
    EXPECT_NEAR(closed.min.z, -kBoxHalfZ, 1e-4f);
    EXPECT_NEAR(closed.max.z, kBoxHalfZ, 1e-4f);
    EXPECT_GE(closed.min.y, kFrameTopY);
    const engine::Bounds open = placed(kLidOpenAngleX);
    EXPECT_GE(open.min.z, kBoxHalfZ - 1e-4f);
    EXPECT_LE(open.max.y, kFrameTopY + 0.001f);
    // The lid's felt (submesh 1) faces down when closed and up when open.
    const engine::Mesh& mesh = *Models().boxLid.mesh;
    const engine::Submesh felt = mesh.SubmeshAt(1);
    const Vec3 normal = mesh.vertices[mesh.indices[felt.firstIndex]].normal;
    EXPECT_LT(Rotated({kLidClosedAngleX, 0, 0}, normal).y, -0.99f);
    EXPECT_GT(Rotated({kLidOpenAngleX, 0, 0}, normal).y, 0.99f);
}

TEST(ModelsTest, UprightCupRestsOnTheFeltAndCoversBothDice) {
    const engine::Bounds cup = Models().cup.mesh->bounds;
    EXPECT_NEAR(cup.min.y, kFeltY, 1e-4f);
    for (const Vec3 die : {kDicePosition0, kDicePosition1}) {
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
    const std::pair<int, float> expected[] = {
        {0, 0.2f},   {5, 0.2f - 5 * w},   {6, -0.0384f}, {11, -0.0384f - 5 * w},
        {12, -0.2f}, {17, -0.2f + 5 * w}, {18, 0.0384f}, {23, 0.0384f + 5 * w}};
    for (const auto& [point, x] : expected) {
        EXPECT_NEAR(PointCentreX(point), x, 1e-6f) << "point " << point;
    }
    for (int p = 0; p < 24; ++p) {
        const float x = std::abs(PointCentreX(p));
        EXPECT_GE(x - w / 2, kBarHalfX - 1e-4f) << "point " << p;
        EXPECT_LE(x + w / 2, kFieldHalfX + 1e-4f) << "point " << p;
    }
    // The trays hold a checker at x = 0.275 inside their walls.
    EXPECT_LE(kTrayCentreX - kTrayHalfX, 0.275f - w / 2);
    EXPECT_GE(kTrayCentreX + kTrayHalfX, 0.275f + w / 2);
    EXPECT_NEAR(kTrayFloorY, -0.0372f - kCheckerThickness / 2, 0.001f);
}

}  // namespace
}  // namespace bg::models
