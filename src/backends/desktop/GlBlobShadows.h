// GlBlobShadows: cheap soft shadows for software rasterisers, which cannot afford a shadow
// map: under each shadow-casting piece a dark, soft-edged disc on what the piece rests on
// (at the bottom of its bounds), a little larger than the piece and shifted away from the
// key light by half its height. All discs go in one draw from a buffer reused every frame.
#pragma once

#include <GLES3/gl3.h>

#include <vector>

#include "backends/desktop/GlShader.h"
#include "engine/DrawList.h"

namespace bg::platform::desktop {

class GlBlobShadows {
public:
    GlBlobShadows();
    ~GlBlobShadows();
    GlBlobShadows(const GlBlobShadows&) = delete;
    GlBlobShadows& operator=(const GlBlobShadows&) = delete;

    // Blends the casters' shadows over the opaque scene just drawn (depth tested, not
    // written), lit from `towardsLight`.
    void Draw(const std::vector<const engine::MeshDraw*>& casters, engine::Vec3 towardsLight,
              const engine::Mat4& viewProjection);

private:
    struct Vertex {
        float x, y, z, u, v;
    };
    GlShader shader_;
    GLint viewProjection_;
    GLuint vertexArray_ = 0;
    GLuint vertexBuffer_ = 0;
    std::vector<Vertex> vertices_;
};

}  // namespace bg::platform::desktop
