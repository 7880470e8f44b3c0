// Geometry of the checker, die, cup and trophy.
#include "game/models/PieceModels.h"
#include "game/GamePalette.h"

#include <array>
#include <glm/gtc/matrix_transform.hpp>

#include "game/models/MeshBuilder.h"
#include "game/models/ScenePoses.h"

namespace bg::models {

namespace {

using engine::Vec2;
using engine::Vec3;

constexpr engine::Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr engine::Color kDieWhite{0.96f, 0.95f, 0.92f, 1.0f};
constexpr engine::Color kDieBlack{0.08f, 0.08f, 0.09f, 1.0f};
constexpr engine::Color kCupLeather{0.36f, 0.11f, 0.07f, 1.0f};
constexpr int kRoundSegments = 28;
// The pip picture: a soft-edged disc of this radius (texture units) round its middle.
constexpr const char* kPipPicture = "pip";
constexpr float kPipPictureRadius = 0.42f;
// Radius of the die's rounded edges, as a share of its size.
constexpr float kDieRounding = 0.12f;

struct Face {
    Vec3 normal;
    Vec3 u;  // pip grid axes on the face
    Vec3 v;
    int value;
};

// Pip positions of each value on a 3 x 3 grid (-1, 0, 1).
std::vector<Vec2> PipGrid(int value) {
    switch (value) {
        case 1:
            return {{0, 0}};
        case 2:
            return {{-1, -1}, {1, 1}};
        case 3:
            return {{-1, -1}, {0, 0}, {1, 1}};
        case 4:
            return {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
        case 5:
            return {{-1, -1}, {1, -1}, {0, 0}, {-1, 1}, {1, 1}};
        default:
            return {{-1, -1}, {-1, 0}, {-1, 1}, {1, -1}, {1, 0}, {1, 1}};
    }
}

}  // namespace

Model MakeChecker() {
    const float r = kCheckerDiameter * 0.5f;
    const float h = kCheckerThickness * 0.5f;
    const float bevel = 0.0012f;
    const float groove = 0.0005f;
    MeshBuilder b;
    // The checker picture lies across the top seen from above; the rim takes its plain edge.
    b.SetUvProjection([r](Vec3 p, Vec3) { return Vec2{p.x, p.z} / (2.0f * r) + 0.5f; });
    // Bottom centre, out along the underside, up the bevelled rim, in across the top with
    // a shallow ring groove, to the top centre.
    b.AddLathe({{0, -h},
                {r - bevel, -h},
                {r, -h + bevel},
                {r, h - bevel},
                {r - bevel, h},
                {r * 0.72f, h},
                {r * 0.68f, h - groove},
                {r * 0.60f, h - groove},
                {r * 0.56f, h},
                {0, h}},
               kRoundSegments);
    return MakeModel(b.Build(), {MakeMaterial("checker", kWhite, 0.7f, "checker")}, Shadow::Cast);
}

Model MakeDie() {
    const float half = kDieSize * 0.5f;
    const float pipSpacing = kDieSize * 0.27f;
    const float pipRadius = kDieSize * 0.085f;
    const float pipLift = 0.0002f;
    MeshBuilder b;
    // Both materials carry the pip picture, since a side's pair puts each of them on the
    // body or on the pips: the body's texture coordinates rest on the picture's solid
    // middle, each pip is a square over its face showing the picture's soft-edged disc.
    b.AddRoundedCube(half, kDieSize * kDieRounding, 2);
    b.EndSubmesh();
    const std::array<Face, 6> faces{{
        {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}, 1},
        {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}, 6},
        {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}, 2},
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}, 5},
        {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}, 3},
        {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}, 4},
    }};
    const float square = pipRadius / (2.0f * kPipPictureRadius);  // half the quad's side
    for (const Face& face : faces) {
        // (t1, t2, normal) right-handed, so the quad faces outwards.
        const Vec3 t1 = glm::cross(face.v, face.normal);
        const Vec3 t2 = glm::cross(face.normal, t1);
        for (const Vec2 pip : PipGrid(face.value)) {
            const Vec3 centre = face.normal * (half + pipLift) + face.u * (pip.x * pipSpacing) +
                                face.v * (pip.y * pipSpacing);
            b.AddQuad(centre - (t1 + t2) * square, centre + (t1 - t2) * square,
                      centre + (t1 + t2) * square, centre + (t2 - t1) * square);
        }
    }
    return MakeModel(b.Build(),
                     {MakeMaterial("die body", kDieWhite, 0.7f, kPipPicture),
                      MakeMaterial("die pips", kDieBlack, 0.3f, kPipPicture)},
                     Shadow::Cast);
}

namespace {

// A face of the doubling cube: its outward normal, the direction its picture's top points
// (so that, turned up, it reads from the -z side) and its value.
struct CubeFace {
    Vec3 normal;
    Vec3 up;
    int value;
    Vec3 rotation;  // Euler angles bringing the face on top
};

constexpr std::array<CubeFace, 6> kCubeFaces{{
    {{0, 1, 0}, {0, 0, 1}, 64, {0, 0, 0}},
    {{0, 0, 1}, {0, -1, 0}, 2, {-90, 0, 0}},
    {{0, -1, 0}, {0, 0, -1}, 4, {180, 0, 0}},
    {{0, 0, -1}, {0, 1, 0}, 8, {90, 0, 0}},
    {{1, 0, 0}, {0, 0, 1}, 16, {0, 0, 90}},
    {{-1, 0, 0}, {0, 0, 1}, 32, {0, 0, -90}},
}};

constexpr engine::Color kCubeIvory{0.95f, 0.92f, 0.84f, 1.0f};
constexpr float kCubeRounding = 0.12f;

}  // namespace

Model MakeDoublingCube() {
    const float half = kCubeSize * 0.5f;
    const float lift = 0.0002f;
    // The picture spans the flat middle of the face, inside the rounded edges.
    const float square = half * (1.0f - kCubeRounding);
    MeshBuilder b;
    b.AddRoundedCube(half, kCubeSize * kCubeRounding, 2);
    b.EndSubmesh();
    std::vector<engine::Material> materials{MakeMaterial("cube body", kCubeIvory, 0.6f)};
    for (const CubeFace& face : kCubeFaces) {
        // The quad's corners go counter-clockwise seen from outside; the picture's left edge
        // lies along `left` (the screen's x runs the other way from this cross product).
        const Vec3 left = glm::cross(face.up, face.normal);
        const Vec3 centre = face.normal * (half + lift);
        b.SetUvProjection([centre, left, up = face.up, square](Vec3 position, Vec3) {
            const Vec3 d = position - centre;
            return Vec2(0.5f - glm::dot(d, left) / (2.0f * square),
                        0.5f - glm::dot(d, up) / (2.0f * square));
        });
        b.AddQuad(centre - (left + face.up) * square, centre + (left - face.up) * square,
                  centre + (left + face.up) * square, centre + (face.up - left) * square);
        b.EndSubmesh();
        materials.push_back(MakeMaterial("cube face", kWhite, 0.6f,
                                         face.value == 2    ? "cube-2"
                                         : face.value == 4  ? "cube-4"
                                         : face.value == 8  ? "cube-8"
                                         : face.value == 16 ? "cube-16"
                                         : face.value == 32 ? "cube-32"
                                                            : "cube-64"));
    }
    b.SetUvProjection({});
    return MakeModel(b.Build(), std::move(materials), Shadow::Cast);
}

Vec3 CubeFaceRotation(int value) {
    for (const CubeFace& face : kCubeFaces) {
        if (face.value == value) {
            return face.rotation;
        }
    }
    return kCubeFaces[0].rotation;
}

Model MakeCup() {
    const float rim = kFeltY;
    const float top = kFeltY + kCupHeight;
    const float wall = 0.003f;
    const float topRadius = kCupRadius * 0.86f;
    MeshBuilder b;
    // Inside ceiling, inner wall down to the rim, the rim, a lip, the outer wall up to the
    // closed top.
    b.AddLathe({{0, top - wall},
                {topRadius - wall, top - wall},
                {kCupRadius - wall, rim},
                {kCupRadius + 0.002f, rim},
                {kCupRadius + 0.002f, rim + 0.008f},
                {kCupRadius, rim + 0.009f},
                {topRadius, top - 0.004f},
                {topRadius - 0.004f, top},
                {0, top}},
               kRoundSegments);
    return MakeModel(b.Build(), {MakeMaterial("cup", kCupLeather, 0.35f)}, Shadow::Cast);
}

Model MakeTrophy() {
    MeshBuilder b;
    b.AddLathe({{0, 0},
                {0.032f, 0},
                {0.032f, 0.012f},
                {0.024f, 0.015f},
                {0.020f, 0.020f},
                {0.007f, 0.028f},
                {0.005f, 0.050f},
                {0.011f, 0.055f},
                {0.006f, 0.060f},
                {0.012f, 0.064f},
                {0.030f, 0.078f},
                {0.038f, 0.098f},
                {0.041f, 0.118f},
                {0.037f, 0.118f},
                {0.034f, 0.100f},
                {0.026f, 0.082f},
                {0, 0.072f}},
               kRoundSegments);
    // Two handles: half rings standing in the x-y plane on either side of the bowl.
    for (float side : {-1.0f, 1.0f}) {
        engine::Mat4 m = glm::translate(engine::Mat4(1.0f), Vec3{side * 0.040f, 0.095f, 0});
        m = glm::rotate(m, glm::radians(90.0f), Vec3{1, 0, 0});
        b.SetTransform(m);
        const float start = side > 0 ? -1.5707964f : 1.5707964f;
        b.AddTorus(0.016f, 0.003f, 16, 8, start, start + 3.1415927f);
    }
    return MakeModel(b.Build(), {MakeMaterial("gold", kRimGold, 0.9f)}, Shadow::Cast);
}

}  // namespace bg::models
