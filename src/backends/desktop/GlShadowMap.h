// GlShadowMap: the key light's depth map of the shadow-casting pieces, for renderers with a
// hardware GPU. Each frame it is fitted to the casters seen from the light (an orthographic
// box, snapped to whole texels and to steps of size so it holds still while pieces move),
// and the casters' depths are drawn into it; the lit programs then compare against it with
// filtering (GlLitPrograms).
#pragma once

#include <GLES3/gl3.h>

#include <vector>

#include "backends/desktop/GlMeshCache.h"
#include "backends/desktop/GlShader.h"
#include "engine/Bounds.h"
#include "engine/DrawList.h"

namespace bg::platform::desktop {

class GlShadowMap {
public:
    GlShadowMap();
    ~GlShadowMap();
    GlShadowMap(const GlShadowMap&) = delete;
    GlShadowMap& operator=(const GlShadowMap&) = delete;

    // Draws the depths of `casters` as the light from `towardsLight` sees them (with no
    // caster, everything is lit). Returns false when the driver cannot make the map.
    bool Draw(const std::vector<const engine::MeshDraw*>& casters, engine::Vec3 towardsLight,
              GlMeshCache& meshes, uint64_t frame);
    // World to map coordinates (x, y and depth in 0..1) of the last Draw.
    const engine::Mat4& LightMatrix() const { return lightMatrix_; }
    // One texel in map coordinates, and in world units.
    float Texel() const { return 1.0f / static_cast<float>(kSize); }
    float WorldTexel() const { return worldTexel_; }
    GLuint Texture() const { return texture_; }

    static constexpr int kSize = 2048;

private:
    bool Create();

    GLuint texture_ = 0;
    GLuint framebuffer_ = 0;
    bool failed_ = false;
    GlShader depthShader_;
    GLint depthWorld_, depthLightViewProjection_;
    engine::Mat4 lightMatrix_{1.0f};
    float worldTexel_ = 0.0f;
};

}  // namespace bg::platform::desktop
