// The key light's shadow map.
#include "backends/desktop/GlShadowMap.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/Log.h"

namespace bg::platform::desktop {

namespace {

using engine::Vec3;

constexpr const char* kDepthVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
uniform mat4 uWorld;
uniform mat4 uLightViewProjection;
void main() {
    gl_Position = uLightViewProjection * (uWorld * vec4(aPosition, 1.0));
}
)";

constexpr const char* kDepthFragment = R"(#version 300 es
precision mediump float;
void main() {}
)";

// The map's side in world units grows in these steps, so small moves of the pieces leave
// it (and the shadows' softness) as it is.
constexpr float kSizeStep = 0.125f;
// Room round the casters, so the map's edge texels stay empty.
constexpr float kMargin = 0.02f;
// Depth room beyond the casters: the receivers below them.
constexpr float kDepthBelow = 0.5f;

}  // namespace

GlShadowMap::GlShadowMap()
    : depthShader_(kDepthVertex, kDepthFragment),
      depthWorld_(depthShader_.Uniform("uWorld")),
      depthLightViewProjection_(depthShader_.Uniform("uLightViewProjection")) {}

GlShadowMap::~GlShadowMap() {
    if (framebuffer_ != 0) {
        glDeleteFramebuffers(1, &framebuffer_);
    }
    if (texture_ != 0) {
        glDeleteTextures(1, &texture_);
    }
}

bool GlShadowMap::Create() {
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kSize, kSize, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    // Linear filtering of a compared depth texture averages four comparisons.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture_, 0);
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        engine::Log::Error("the shadow map is not available; drawing without shadows");
        failed_ = true;
    }
    return complete;
}

bool GlShadowMap::Draw(const std::vector<const engine::MeshDraw*>& casters, Vec3 towardsLight,
                       GlMeshCache& meshes, uint64_t frame) {
    if (failed_ || (texture_ == 0 && !Create())) {
        return false;
    }
    if (casters.empty()) {
        // Every point maps to depth 0, in front of anything the map holds: all lit.
        lightMatrix_ = engine::Mat4(0.0f);
        lightMatrix_[3] = engine::Vec4{0.5f, 0.5f, 0.0f, 1.0f};
        return true;
    }
    engine::Bounds all = casters.front()->mesh->bounds.Transformed(casters.front()->world);
    for (const engine::MeshDraw* caster : casters) {
        const engine::Bounds b = caster->mesh->bounds.Transformed(caster->world);
        all.min = glm::min(all.min, b.min);
        all.max = glm::max(all.max, b.max);
    }
    // The light's view, aligned with the board's z axis, centred on the casters.
    const Vec3 centre = all.Center();
    const engine::Mat4 view = glm::lookAt(centre + towardsLight, centre, Vec3{0, 0, 1});
    Vec3 lo{1e9f};
    Vec3 hi{-1e9f};
    for (int i = 0; i < 8; ++i) {
        const Vec3 corner{(i & 1) ? all.max.x : all.min.x, (i & 2) ? all.max.y : all.min.y,
                          (i & 4) ? all.max.z : all.min.z};
        const Vec3 p{view * engine::Vec4(corner, 1.0f)};
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    const float extent =
        std::ceil((std::max(hi.x - lo.x, hi.y - lo.y) + 2.0f * kMargin) / kSizeStep) * kSizeStep;
    worldTexel_ = extent / static_cast<float>(kSize);
    // The map's middle on whole texels, so a still scene keeps its shadows exactly.
    const float midX = std::round((lo.x + hi.x) * 0.5f / worldTexel_) * worldTexel_;
    const float midY = std::round((lo.y + hi.y) * 0.5f / worldTexel_) * worldTexel_;
    const float half = extent * 0.5f;
    const engine::Mat4 projection = glm::ortho(midX - half, midX + half, midY - half, midY + half,
                                               -hi.z - kMargin, -lo.z + kDepthBelow);
    const engine::Mat4 lightViewProjection = projection * view;
    const engine::Mat4 toMap =
        glm::translate(engine::Mat4(1.0f), Vec3{0.5f}) * glm::scale(engine::Mat4(1.0f), Vec3{0.5f});
    lightMatrix_ = toMap * lightViewProjection;

    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glViewport(0, 0, kSize, kSize);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);
    // Slope-scaled offset: surfaces facing away from the light do not shadow themselves.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(2.0f, 4.0f);
    depthShader_.Use();
    glUniformMatrix4fv(depthLightViewProjection_, 1, GL_FALSE, &lightViewProjection[0][0]);
    for (const engine::MeshDraw* caster : casters) {
        const GlMesh& gl = meshes.Get(*caster->mesh, frame);
        glBindVertexArray(gl.vertexArray);
        glUniformMatrix4fv(depthWorld_, 1, GL_FALSE, &caster->world[0][0]);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(gl.indexCount), GL_UNSIGNED_INT, nullptr);
    }
    glBindVertexArray(0);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return true;
}

}  // namespace bg::platform::desktop
