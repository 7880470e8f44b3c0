// Geometry of the board box and its lid.
#include "game/models/BoxModel.h"

#include <glm/gtc/matrix_transform.hpp>

#include "game/models/MeshBuilder.h"
#include "game/models/ScenePoses.h"

namespace bg::models {

namespace {

using engine::Vec2;
using engine::Vec3;

constexpr engine::Color kWood{0.42f, 0.24f, 0.12f, 1.0f};
constexpr engine::Color kFelt{0.09f, 0.34f, 0.20f, 1.0f};
constexpr engine::Color kLightPoint{0.86f, 0.76f, 0.56f, 1.0f};
constexpr engine::Color kDarkPoint{0.55f, 0.12f, 0.10f, 1.0f};
constexpr engine::Color kTrayFelt{0.06f, 0.24f, 0.14f, 1.0f};

// The base block lies under the felt and tray floors; the frame rises from it.
constexpr float kBlockTopY = kTrayFloorY - 0.0003f;
// Points lie a hair above the felt so they never fight it in the depth buffer.
constexpr float kPointLift = 0.0002f;

void AddRect(MeshBuilder& b, float x0, float z0, float x1, float z1, float y) {
    b.AddPolygonY({{x0, z0}, {x1, z0}, {x1, z1}, {x0, z1}}, y, true);
}

void AddWood(MeshBuilder& b) {
    b.AddBox({-kBoxHalfX, kBoxBottomY, -kBoxHalfZ}, {kBoxHalfX, kBlockTopY, kBoxHalfZ});
    const float trayIn = kTrayCentreX - kTrayHalfX;
    const float trayOut = kTrayCentreX + kTrayHalfX;
    // Near and far rims.
    b.AddBox({-kBoxHalfX, kBlockTopY, -kBoxHalfZ}, {kBoxHalfX, kFrameTopY, -kFieldHalfZ});
    b.AddBox({-kBoxHalfX, kBlockTopY, kFieldHalfZ}, {kBoxHalfX, kFrameTopY, kBoxHalfZ});
    // Strips between the rims, mirrored on both sides: outer wall, tray/field divider.
    for (float side : {-1.0f, 1.0f}) {
        auto strip = [&](float xa, float xb, float za, float zb) {
            b.AddBox({std::min(side * xa, side * xb), kBlockTopY, za},
                     {std::max(side * xa, side * xb), kFrameTopY, zb});
        };
        strip(trayOut, kBoxHalfX, -kFieldHalfZ, kFieldHalfZ);
        strip(kFieldHalfX, trayIn, -kFieldHalfZ, kFieldHalfZ);
        strip(trayIn, trayOut, -kTrayInnerZ, kTrayInnerZ);
    }
    // The bar.
    b.AddBox({-kBarHalfX, kBlockTopY, -kFieldHalfZ}, {kBarHalfX, kFrameTopY, kFieldHalfZ});
}

void AddFelt(MeshBuilder& b) {
    for (float side : {-1.0f, 1.0f}) {
        const float x0 = side > 0 ? kBarHalfX : -kFieldHalfX;
        const float x1 = side > 0 ? kFieldHalfX : -kBarHalfX;
        b.AddBox({x0, kBlockTopY, -kFieldHalfZ}, {x1, kFeltY, kFieldHalfZ});
    }
}

void AddPoints(MeshBuilder& b, int parity) {
    const float halfBase = kCheckerDiameter * 0.5f * 0.96f;
    for (int p = parity; p < 24; p += 2) {
        const float x = PointCentreX(p);
        const float baseZ = p < 12 ? -kFieldHalfZ : kFieldHalfZ;
        const float tipZ = p < 12 ? -kFieldHalfZ + kPointLength : kFieldHalfZ - kPointLength;
        b.AddPolygonY({{x - halfBase, baseZ}, {x + halfBase, baseZ}, {x, tipZ}},
                      kFeltY + kPointLift, true);
    }
}

void AddTrayFloors(MeshBuilder& b) {
    for (float side : {-1.0f, 1.0f}) {
        const float x0 = side * (kTrayCentreX - kTrayHalfX);
        const float x1 = side * (kTrayCentreX + kTrayHalfX);
        AddRect(b, std::min(x0, x1), -kFieldHalfZ, std::max(x0, x1), -kTrayInnerZ, kTrayFloorY);
        AddRect(b, std::min(x0, x1), kTrayInnerZ, std::max(x0, x1), kFieldHalfZ, kTrayFloorY);
    }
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
    return MakeModel(
        b.Build(),
        {MakeMaterial("light point", kLightPoint, 0.1f),
         MakeMaterial("dark point", kDarkPoint, 0.1f), MakeMaterial("felt", kFelt, 0.05f),
         MakeMaterial("wood", kWood, 0.1f), MakeMaterial("tray", kTrayFelt, 0.05f)});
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
    b.AddBox({-kBoxHalfX, y0, 0}, {kBoxHalfX, y0 + kPlate, kLength});
    b.AddBox({-kBoxHalfX, y0, 0}, {kBoxHalfX, 0, kWall});
    b.AddBox({-kBoxHalfX, y0, kLength - kWall}, {kBoxHalfX, 0, kLength});
    b.AddBox({-kBoxHalfX, y0, kWall}, {-kBoxHalfX + kWall, 0, kLength - kWall});
    b.AddBox({kBoxHalfX - kWall, y0, kWall}, {kBoxHalfX, 0, kLength - kWall});
    b.AddBox({-kBarHalfX, y0, kWall}, {kBarHalfX, -kPlate, kLength - kWall});
    b.EndSubmesh();
    AddRect(b, -kBoxHalfX + kWall, kWall, -kBarHalfX, kLength - kWall, y0 + kPlate + 0.0002f);
    AddRect(b, kBarHalfX, kWall, kBoxHalfX - kWall, kLength - kWall, y0 + kPlate + 0.0002f);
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
        b.AddPolygonY({{xa, za}, {xb, za}, {xb, zb}, {xa, zb}}, outside, false);
    };
    strip(x0, z0, x1, z0 + kInlayWidth);
    strip(x0, z1 - kInlayWidth, x1, z1);
    strip(x0, z0 + kInlayWidth, x0 + kInlayWidth, z1 - kInlayWidth);
    strip(x1 - kInlayWidth, z0 + kInlayWidth, x1, z1 - kInlayWidth);
    return MakeModel(b.Build(),
                     {MakeMaterial("wood", kWood, 0.1f), MakeMaterial("felt", kFelt, 0.05f),
                      MakeMaterial("inlay", kLightPoint, 0.1f)});
}

}  // namespace bg::models
