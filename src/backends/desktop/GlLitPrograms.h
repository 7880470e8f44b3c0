// GlLitPrograms: the programs that light the 3D scene, one per kind of surface. One lighting
// model: a key light from above the far left, a weak fill from the viewer's side, a
// sky/ground ambient, a Blinn-Phong highlight and a faint rim, both scaled by the
// material's smoothness; the material's colour, the vertex colour (light baked into the
// model) and the texture multiply. Glossy materials are lit per pixel; matte ones
// (smoothness <= kMatteSmoothness) per vertex, which is exact on flat faces and keeps a
// software rasteriser's work per pixel small. Each comes with and without a texture (a
// software rasteriser runs both sides of a branch on a uniform) and with and without the
// shadow map of the key light.
#pragma once

#include <GLES3/gl3.h>

#include <array>
#include <memory>

#include "backends/desktop/GlShader.h"
#include "engine/Math.h"

namespace bg::platform::desktop {

// Materials this matte or less get no highlight and take the per-vertex program.
inline constexpr float kMatteSmoothness = 0.15f;

// Towards the key light (world space): from above the far left corner, so its mirror image in
// the flat tops of the pieces falls beside the board in both match views.
engine::Vec3 KeyLightDirection();

// What a frame binds every program with.
struct LitFrame {
    engine::Mat4 viewProjection{1.0f};
    engine::Vec3 cameraPosition{0.0f};
    // Shadowed programs: world to shadow map coordinates (0..1 in x, y and depth), the
    // size of a shadow map texel in map coordinates and the receivers' offset along their
    // normals (world units) that keeps them from shadowing themselves.
    engine::Mat4 lightMatrix{1.0f};
    float shadowTexel = 0.0f;
    float shadowNormalOffset = 0.0f;
};

struct LitProgram {
    LitProgram(bool matte, bool textured, bool shadowed);

    GlShader shader;
    GLint viewProjection, world, normalMatrix, color, smoothness, uvRect, texture, cameraPosition,
        lightDirection, lightColor, skyColor, groundColor, fillDirection, fillColor, lightMatrix,
        shadowMap, shadowTexel, shadowNormalOffset, depthPull;
};

class GlLitPrograms {
public:
    // Compiles the programs with the shadow map (`shadowed`) or without.
    explicit GlLitPrograms(bool shadowed);

    // The program's index for a material: matte or glossy, textured or not.
    static int IndexFor(float smoothness, bool textured);
    const LitProgram& At(int index) const { return *programs_[static_cast<size_t>(index)]; }
    bool Shadowed() const { return shadowed_; }
    // Binds `program` with the frame's camera and light (the shadow map on texture unit 1).
    void Bind(const LitProgram& program, const LitFrame& frame) const;

private:
    bool shadowed_;
    std::array<std::unique_ptr<LitProgram>, 4> programs_;
};

}  // namespace bg::platform::desktop
