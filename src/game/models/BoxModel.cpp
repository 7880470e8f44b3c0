// Geometry of the board box, its lid and the table it stands on.
#include "game/models/BoxModel.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "game/models/MeshBuilder.h"
#include "game/models/ScenePoses.h"

namespace bg::models {

namespace {

using engine::Color;
using engine::Vec2;
using engine::Vec3;

// The textures are grey; these colours tint them.
constexpr Color kWood{0.66f, 0.40f, 0.22f, 1.0f};
constexpr Color kFelt{0.11f, 0.40f, 0.24f, 1.0f};
constexpr Color kLightPoint{0.95f, 0.84f, 0.62f, 1.0f};
constexpr Color kDarkPoint{0.66f, 0.15f, 0.12f, 1.0f};
constexpr Color kTrayFelt{0.08f, 0.30f, 0.18f, 1.0f};
constexpr Color kInlayWood{0.93f, 0.82f, 0.60f, 1.0f};
constexpr Color kTable{0.24f, 0.24f, 0.26f, 1.0f};

// Texture repeats per scene unit.
constexpr float kWoodUvPerUnit = 5.0f;
constexpr float kFeltUvPerUnit = 9.0f;
constexpr float kTableUvPerUnit = 6.0f;

// The base block lies under the felt and tray floors; the frame rises from it.
constexpr float kBlockTopY = kTrayFloorY - 0.0003f;
// Points lie a hair above the felt so they never fight it in the depth buffer.
constexpr float kPointLift = 0.0002f;

// Baked ambient occlusion: a wall darkens the floor within kOcclusionReach of it, most at
// its foot.
constexpr float kOcclusionReach = 0.016f;
constexpr float kOcclusionAtWall = 0.55f;
// Distances from a wall at which floors are subdivided, so the shade can follow the curve.
constexpr float kOcclusionSteps[] = {0.0f, 0.3f * kOcclusionReach, kOcclusionReach};

float WallOcclusion(float distance) {
    const float t = std::clamp(distance / kOcclusionReach, 0.0f, 1.0f);
    return kOcclusionAtWall + (1.0f - kOcclusionAtWall) * t * (2.0f - t);
}

// A floor enclosed by walls on all four sides.
struct WalledFloor {
    float x0, z0, x1, z1;

    float Occlusion(float x, float z) const {
        return WallOcclusion(x - x0) * WallOcclusion(x1 - x) * WallOcclusion(z - z0) *
               WallOcclusion(z1 - z);
    }
    MeshBuilder::Shade Shade() const {
        return [floor = *this](Vec3 p) {
            const float light = floor.Occlusion(p.x, p.z);
            return Color{light, light, light, 1.0f};
        };
    }
};

// Grid lines from `lo` to `hi` that follow the occlusion near both ends.
std::vector<float> OcclusionLines(float lo, float hi) {
    std::vector<float> lines;
    for (float step : kOcclusionSteps) {
        lines.push_back(lo + step);
    }
    for (auto it = std::rbegin(kOcclusionSteps); it != std::rend(kOcclusionSteps); ++it) {
        lines.push_back(hi - *it);
    }
    return lines;
}

MeshBuilder::UvProjection PlanarUv(float perUnit) {
    return [perUnit](Vec3 p, Vec3) { return Vec2{p.x, p.z} * perUnit; };
}

// Wood grain running along x (`alongX`) or z on tops and long sides; end faces show the
// grain across.
MeshBuilder::UvProjection WoodUv(bool alongX) {
    return [alongX](Vec3 p, Vec3 n) {
        const Vec3 a = glm::abs(n);
        const float along = alongX ? p.x : p.z;
        const float across = alongX ? p.z : p.x;
        if (a.y >= a.x && a.y >= a.z) {
            return Vec2{along, across} * kWoodUvPerUnit;
        }
        const bool endFace = alongX ? a.x > a.z : a.z > a.x;
        return Vec2{endFace ? across : along, p.y} * kWoodUvPerUnit;
    };
}

// Wood darkens towards its foot: the felt and the table meet it there.
Color WoodShade(Vec3 p) {
    const float t = std::clamp((p.y - kBoxBottomY) / (kFrameTopY - kBoxBottomY), 0.0f, 1.0f);
    const float light = 0.62f + 0.38f * t;
    return {light, light, light, 1.0f};
}

void AddWoodBox(MeshBuilder& b, Vec3 lo, Vec3 hi) {
    const Vec3 size = hi - lo;
    b.SetUvProjection(WoodUv(size.x >= size.z));
    b.AddBox(lo, hi);
}

void AddWood(MeshBuilder& b) {
    b.SetShade(WoodShade);
    AddWoodBox(b, {-kBoxHalfX, kBoxBottomY, -kBoxHalfZ}, {kBoxHalfX, kBlockTopY, kBoxHalfZ});
    const float trayIn = kTrayCentreX - kTrayHalfX;
    const float trayOut = kTrayCentreX + kTrayHalfX;
    // Near and far rims.
    AddWoodBox(b, {-kBoxHalfX, kBlockTopY, -kBoxHalfZ}, {kBoxHalfX, kFrameTopY, -kFieldHalfZ});
    AddWoodBox(b, {-kBoxHalfX, kBlockTopY, kFieldHalfZ}, {kBoxHalfX, kFrameTopY, kBoxHalfZ});
    // Strips between the rims, mirrored on both sides: outer wall, tray/field divider.
    for (float side : {-1.0f, 1.0f}) {
        auto strip = [&](float xa, float xb, float za, float zb) {
            AddWoodBox(b, {std::min(side * xa, side * xb), kBlockTopY, za},
                       {std::max(side * xa, side * xb), kFrameTopY, zb});
        };
        strip(trayOut, kBoxHalfX, -kFieldHalfZ, kFieldHalfZ);
        strip(kFieldHalfX, trayIn, -kFieldHalfZ, kFieldHalfZ);
        strip(trayIn, trayOut, -kTrayInnerZ, kTrayInnerZ);
    }
    // The bar.
    AddWoodBox(b, {-kBarHalfX, kBlockTopY, -kFieldHalfZ}, {kBarHalfX, kFrameTopY, kFieldHalfZ});
    b.SetShade({});
    b.SetUvProjection({});
}

void AddWalledFloor(MeshBuilder& b, const WalledFloor& floor, float y, float uvPerUnit) {
    b.SetShade(floor.Shade());
    b.SetUvProjection(PlanarUv(uvPerUnit));
    b.AddGridY(OcclusionLines(floor.x0, floor.x1), OcclusionLines(floor.z0, floor.z1), y);
    b.SetShade({});
    b.SetUvProjection({});
}

// The two halves of the playing field, between the bar and the side strips.
WalledFloor FieldHalf(float side) {
    const float x0 = side > 0 ? kBarHalfX : -kFieldHalfX;
    const float x1 = side > 0 ? kFieldHalfX : -kBarHalfX;
    return {x0, -kFieldHalfZ, x1, kFieldHalfZ};
}

void AddFelt(MeshBuilder& b) {
    for (float side : {-1.0f, 1.0f}) {
        AddWalledFloor(b, FieldHalf(side), kFeltY, kFeltUvPerUnit);
    }
}

// Fractions along a point from its base to its tip, and across it, where its surface is
// subdivided: close steps near the base and the sides follow the occlusion of the walls.
constexpr float kPointRows[] = {0.0f, 0.025f, 0.09f, 1.0f};
constexpr float kPointColumns[] = {0.0f, 0.2f, 0.5f, 0.8f, 1.0f};

// One point: a triangle from its base on the field's edge to its tip, textured with the
// point picture (u across the base, v from base to tip) and shaded like the felt under it.
void AddPoint(MeshBuilder& b, int point) {
    const float halfBase = kCheckerDiameter * 0.5f * 0.96f;
    const float x = PointCentreX(point);
    const float direction = point < 12 ? 1.0f : -1.0f;  // from the base towards the middle
    const float baseZ = -direction * kFieldHalfZ;
    const WalledFloor floor = FieldHalf(x > 0 ? 1.0f : -1.0f);
    b.SetShade(floor.Shade());
    b.SetUvProjection([&](Vec3 p, Vec3) {
        return Vec2{0.5f + direction * (p.x - x) / (2.0f * halfBase),
                    (p.z - baseZ) * direction / kPointLength};
    });
    const uint32_t first = b.VertexCount();
    constexpr auto kColumns = static_cast<uint32_t>(std::size(kPointColumns));
    for (float along : kPointRows) {
        const float halfWidth = halfBase * (1.0f - along);
        for (float across : kPointColumns) {
            b.AddVertex({x + halfWidth * (2.0f * across - 1.0f), kFeltY + kPointLift,
                         baseZ + direction * kPointLength * along},
                        {0, 1, 0});
        }
    }
    for (uint32_t row = 0; row + 1 < std::size(kPointRows); ++row) {
        for (uint32_t column = 0; column + 1 < kColumns; ++column) {
            const uint32_t a = first + row * kColumns + column;
            const uint32_t c = a + kColumns;
            // The rows run along +z on the near half: (a, c, c + 1) turns counter-clockwise
            // seen from above there; the far half's rows run along -z.
            if (direction > 0) {
                b.AddTriangle(a, c, c + 1);
                b.AddTriangle(a, c + 1, a + 1);
            } else {
                b.AddTriangle(a, c + 1, c);
                b.AddTriangle(a, a + 1, c + 1);
            }
        }
    }
    b.SetShade({});
    b.SetUvProjection({});
}

void AddPoints(MeshBuilder& b, int parity) {
    for (int p = parity; p < 24; p += 2) {
        AddPoint(b, p);
    }
}

void AddTrayFloors(MeshBuilder& b) {
    for (float side : {-1.0f, 1.0f}) {
        const float x0 = side * (kTrayCentreX - kTrayHalfX);
        const float x1 = side * (kTrayCentreX + kTrayHalfX);
        const float lo = std::min(x0, x1);
        const float hi = std::max(x0, x1);
        AddWalledFloor(b, {lo, -kFieldHalfZ, hi, -kTrayInnerZ}, kTrayFloorY, kFeltUvPerUnit);
        AddWalledFloor(b, {lo, kTrayInnerZ, hi, kFieldHalfZ}, kTrayFloorY, kFeltUvPerUnit);
    }
}

// A rounded rectangle around the box's footprint, `distance` out from its sides, as
// `cornerSteps` + 1 points per corner (all at the corner when `distance` is 0).
std::vector<Vec2> FootprintRing(float distance, int cornerSteps) {
    std::vector<Vec2> ring;
    const Vec2 corners[] = {{kBoxHalfX, kBoxHalfZ},
                            {-kBoxHalfX, kBoxHalfZ},
                            {-kBoxHalfX, -kBoxHalfZ},
                            {kBoxHalfX, -kBoxHalfZ}};
    for (int c = 0; c < 4; ++c) {
        for (int i = 0; i <= cornerSteps; ++i) {
            const float a = 1.5707964f * (static_cast<float>(c) +
                                          static_cast<float>(i) / static_cast<float>(cornerSteps));
            ring.push_back(corners[c] + Vec2{std::cos(a), std::sin(a)} * distance);
        }
    }
    return ring;
}

}  // namespace

float PointCentreX(int point) {
    // Same rule as the checker layout: four quadrants of six, one diameter apart.
    constexpr float kPoint0X = 0.2f;
    constexpr float kPoint6X = -0.0384f;
    const float step = kCheckerDiameter * static_cast<float>(point % 6);
    if (point < 6) {
        return kPoint0X - step;
    }
    if (point < 12) {
        return kPoint6X - step;
    }
    if (point < 18) {
        return -kPoint0X + step;
    }
    return -kPoint6X + step;
}

Model MakeBoxBase() {
    // The points come before the felt they lie on, so the felt under them is never shaded.
    MeshBuilder b;
    AddPoints(b, 0);
    b.EndSubmesh();
    AddPoints(b, 1);
    b.EndSubmesh();
    AddFelt(b);
    b.EndSubmesh();
    AddWood(b);
    b.EndSubmesh();
    AddTrayFloors(b);
    return MakeModel(b.Build(), {MakeMaterial("light point", kLightPoint, 0.1f, "point"),
                                 MakeMaterial("dark point", kDarkPoint, 0.1f, "point"),
                                 MakeMaterial("felt", kFelt, 0.05f, "felt"),
                                 MakeMaterial("wood", kWood, 0.1f, "wood"),
                                 MakeMaterial("tray", kTrayFelt, 0.05f, "felt")});
}

Model MakeBoxLid() {
    // Built as an open tray lying beyond the hinge (rim at y = 0, extending towards +z),
    // then turned so that the lid's own x angle of 270 degrees brings it back there.
    constexpr float kWall = 0.02f;
    constexpr float kPlate = 0.006f;
    constexpr float kLength = 2.0f * kBoxHalfZ;
    // The rim stays a hair above the frame top so the two never fight in the depth buffer.
    constexpr float kRimGap = 0.0004f;
    MeshBuilder b;
    b.SetTransform(glm::rotate(engine::Mat4(1.0f), glm::radians(90.0f), Vec3{1, 0, 0}) *
                   glm::translate(engine::Mat4(1.0f), Vec3{0, -kRimGap, 0}));
    const float y0 = -kLidDepth;
    AddWoodBox(b, {-kBoxHalfX, y0, 0}, {kBoxHalfX, y0 + kPlate, kLength});
    AddWoodBox(b, {-kBoxHalfX, y0, 0}, {kBoxHalfX, 0, kWall});
    AddWoodBox(b, {-kBoxHalfX, y0, kLength - kWall}, {kBoxHalfX, 0, kLength});
    AddWoodBox(b, {-kBoxHalfX, y0, kWall}, {-kBoxHalfX + kWall, 0, kLength - kWall});
    AddWoodBox(b, {kBoxHalfX - kWall, y0, kWall}, {kBoxHalfX, 0, kLength - kWall});
    AddWoodBox(b, {-kBarHalfX, y0, kWall}, {kBarHalfX, -kPlate, kLength - kWall});
    b.EndSubmesh();
    const float feltY = y0 + kPlate + 0.0002f;
    AddWalledFloor(b, {-kBoxHalfX + kWall, kWall, -kBarHalfX, kLength - kWall}, feltY,
                   kFeltUvPerUnit);
    AddWalledFloor(b, {kBarHalfX, kWall, kBoxHalfX - kWall, kLength - kWall}, feltY,
                   kFeltUvPerUnit);
    b.EndSubmesh();
    // A light inlaid frame on the outside of the lid, seen when the box is closed.
    constexpr float kInlay = 0.03f;
    constexpr float kInlayWidth = 0.008f;
    const float outside = y0 - 0.0002f;
    const float x0 = -kBoxHalfX + kInlay;
    const float x1 = kBoxHalfX - kInlay;
    const float z0 = kInlay;
    const float z1 = kLength - kInlay;
    auto strip = [&](float xa, float za, float xb, float zb) {
        b.SetUvProjection(WoodUv(xb - xa > zb - za));
        b.AddPolygonY({{xa, za}, {xb, za}, {xb, zb}, {xa, zb}}, outside, false);
    };
    strip(x0, z0, x1, z0 + kInlayWidth);
    strip(x0, z1 - kInlayWidth, x1, z1);
    strip(x0, z0 + kInlayWidth, x0 + kInlayWidth, z1 - kInlayWidth);
    strip(x1 - kInlayWidth, z0 + kInlayWidth, x1, z1 - kInlayWidth);
    return MakeModel(b.Build(), {MakeMaterial("wood", kWood, 0.1f, "wood"),
                                 MakeMaterial("felt", kFelt, 0.05f, "felt"),
                                 MakeMaterial("inlay", kInlayWood, 0.1f, "wood")});
}

Model MakeTable() {
    // Rings of rounded rectangles around the box's footprint: dark where the box stands on
    // the table, lit around it, then fading into the dark room.
    struct Ring {
        float distance;
        float light;
    };
    constexpr Ring kRings[] = {{0.0f, 0.3f},  {0.02f, 0.6f}, {0.07f, 0.9f},
                               {0.14f, 1.0f}, {0.3f, 0.72f}, {0.5f, 0.45f},
                               {0.8f, 0.22f}, {1.3f, 0.08f}, {2.6f, 0.02f}};
    constexpr int kCornerSteps = 3;
    const float y = kBoxBottomY;
    MeshBuilder b;
    b.SetUvProjection(PlanarUv(kTableUvPerUnit));
    uint32_t previous = 0;
    uint32_t count = 0;
    for (size_t r = 0; r < std::size(kRings); ++r) {
        const std::vector<Vec2> ring = FootprintRing(kRings[r].distance, kCornerSteps);
        const float light = kRings[r].light;
        b.SetShade([light](Vec3) { return Color{light, light, light, 1.0f}; });
        const uint32_t first = b.VertexCount();
        for (const Vec2& p : ring) {
            b.AddVertex({p.x, y, p.y}, {0, 1, 0});
        }
        count = static_cast<uint32_t>(ring.size());
        if (r > 0) {
            // Each band joins two rings; the rings turn from +x towards +z.
            for (uint32_t i = 0; i < count; ++i) {
                const uint32_t j = (i + 1) % count;
                b.AddTriangle(previous + i, first + j, first + i);
                b.AddTriangle(previous + i, previous + j, first + j);
            }
        }
        previous = first;
    }
    return MakeModel(b.Build(), {MakeMaterial("table", kTable, 0.05f, "table")});
}

}  // namespace bg::models
