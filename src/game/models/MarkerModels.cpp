// Geometry and looks of the markers.
#include "game/models/MarkerModels.h"

#include "game/models/MeshBuilder.h"
#include "game/models/ScenePoses.h"

namespace bg::models {

namespace {

using engine::Vec2;

constexpr engine::Color kGlow{0.35f, 0.95f, 0.45f, 1.0f};
constexpr engine::Color kSelectedGlow{1.0f, 0.85f, 0.25f, 1.0f};
constexpr float kLift = 0.0006f;
// The marker picture's profile runs along v: a dark edge on both sides of a light middle.
constexpr const char* kMarkerPicture = "marker";
constexpr float kDarkEdgeV = 0.11f;
constexpr float kLightMiddleV = 0.5f;
// Along the line of sight from the felt, past a point's three layers of checkers seen from
// 45 degrees above the board.
constexpr float kOverlayReach = 0.035f;

engine::Material MarkerMaterial(const char* name, engine::Color color) {
    engine::Material material = MakeMaterial(name, color, 0.0f, kMarkerPicture, true);
    material.overlay = true;
    material.overlayReach = kOverlayReach;
    return material;
}

}  // namespace

Model MakeCheckerMarker() {
    const float outer = kCheckerDiameter * 0.5f;
    const float inner = outer * 0.6f;
    MeshBuilder b;
    // Running inwards at one height makes the band face up; the lathe's v runs across it.
    b.AddLathe({{outer, kLift}, {inner, kLift}}, 40);
    return MakeModel(b.Build(), {CheckerMarkerUnselectedMaterial()});
}

engine::Material CheckerMarkerSelectedMaterial() {
    return MarkerMaterial("checker marker selected", kSelectedGlow);
}

engine::Material CheckerMarkerUnselectedMaterial() {
    return MarkerMaterial("checker marker", kGlow);
}

Model MakePointMarker() {
    const float halfBase = kCheckerDiameter * 0.5f * 0.8f;
    const float length = kPointLength * 0.75f;
    constexpr float kStart = 0.002f;
    constexpr int kSections = 6;  // short sections keep the profile even along the taper
    MeshBuilder b;
    for (int i = 0; i <= kSections; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(kSections);
        const float z = kStart + (length - kStart) * t;
        const float halfWidth = halfBase * (1.0f - 0.65f * t);
        b.AddVertex({-halfWidth, kLift, z}, {0, 1, 0}, {t, 0.0f});
        b.AddVertex({halfWidth, kLift, z}, {0, 1, 0}, {t, 1.0f});
    }
    for (uint32_t i = 0; i < kSections; ++i) {
        const uint32_t a = 2 * i;
        // Left edge (a) to right edge (a + 1) runs along +x, sections along +z.
        b.AddTriangle(a, a + 2, a + 3);
        b.AddTriangle(a, a + 3, a + 1);
    }
    return MakeModel(b.Build(), {MarkerMaterial("point marker", kGlow)});
}

engine::Material PointMarkerHintedMaterial() {
    return MarkerMaterial("point marker hinted", kSelectedGlow);
}

Model MakeBearArrow() {
    constexpr float kThickness = 0.004f;
    constexpr float kEdge = 0.0022f;  // the dark outline round the light arrow
    MeshBuilder b;
    // The dark arrow underneath, a little larger, then the light one on top; drawn in this
    // order, the light one covers all but the outline.
    b.SetUvProjection([](engine::Vec3, engine::Vec3) { return Vec2{0.5f, kDarkEdgeV}; });
    const float y0 = -kThickness * 0.5f;
    const float y1 = kThickness * 0.5f;
    b.AddPrismY({{-0.028f - kEdge, -0.006f - kEdge},
                 {0.0f, -0.006f - kEdge},
                 {0.0f, 0.006f + kEdge},
                 {-0.028f - kEdge, 0.006f + kEdge}},
                y0 - 0.0005f, y1 - 0.0005f);
    b.AddPrismY({{-kEdge * 0.6f, -0.015f - kEdge * 1.9f},
                 {0.022f + kEdge * 2.1f, 0.0f},
                 {-kEdge * 0.6f, 0.015f + kEdge * 1.9f}},
                y0 - 0.0005f, y1 - 0.0005f);
    b.SetUvProjection([](engine::Vec3, engine::Vec3) { return Vec2{0.5f, kLightMiddleV}; });
    b.AddPrismY({{-0.028f, -0.006f}, {0.0f, -0.006f}, {0.0f, 0.006f}, {-0.028f, 0.006f}}, y0, y1);
    b.AddPrismY({{0.0f, -0.015f}, {0.022f, 0.0f}, {0.0f, 0.015f}}, y0, y1);
    return MakeModel(b.Build(), {MarkerMaterial("bear arrow", kGlow)});
}

}  // namespace bg::models
