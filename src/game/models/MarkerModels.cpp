// Geometry and looks of the markers.
#include "game/models/MarkerModels.h"

#include "game/models/MeshBuilder.h"
#include "game/models/ScenePoses.h"

namespace bg::models {

namespace {

constexpr engine::Color kGlow{0.35f, 0.95f, 0.45f, 0.55f};
constexpr engine::Color kSelectedGlow{1.0f, 0.85f, 0.25f, 0.75f};
constexpr engine::Color kArrow{0.35f, 0.95f, 0.45f, 0.85f};
constexpr float kLift = 0.0006f;

}  // namespace

Model MakeCheckerMarker() {
    const float outer = kCheckerDiameter * 0.5f;
    const float inner = outer * 0.72f;
    MeshBuilder b;
    // Running inwards at one height makes the band face up.
    b.AddLathe({{outer, kLift}, {inner, kLift}}, 40);
    return MakeModel(b.Build(), {CheckerMarkerUnselectedMaterial()});
}

engine::Material CheckerMarkerSelectedMaterial() {
    return MakeMaterial("checker marker selected", kSelectedGlow, 0.0f, true);
}

engine::Material CheckerMarkerUnselectedMaterial() {
    return MakeMaterial("checker marker", kGlow, 0.0f, true);
}

Model MakePointMarker() {
    const float halfBase = kCheckerDiameter * 0.5f * 0.8f;
    const float length = kPointLength * 0.75f;
    MeshBuilder b;
    b.AddPolygonY({{-halfBase, 0.002f},
                   {halfBase, 0.002f},
                   {halfBase * 0.35f, length},
                   {-halfBase * 0.35f, length}},
                  kLift, true);
    return MakeModel(b.Build(), {MakeMaterial("point marker", kGlow, 0.0f, true)});
}

Model MakeBearArrow() {
    constexpr float kThickness = 0.004f;
    MeshBuilder b;
    b.AddPrismY({{-0.028f, -0.006f}, {0.0f, -0.006f}, {0.0f, 0.006f}, {-0.028f, 0.006f}},
                -kThickness * 0.5f, kThickness * 0.5f);
    b.AddPrismY({{0.0f, -0.015f}, {0.022f, 0.0f}, {0.0f, 0.015f}}, -kThickness * 0.5f,
                kThickness * 0.5f);
    return MakeModel(b.Build(), {MakeMaterial("bear arrow", kArrow, 0.3f, true)});
}

}  // namespace bg::models
