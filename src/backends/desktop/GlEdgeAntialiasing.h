// GlEdgeAntialiasing: anti-aliasing as a post-process for renderers without multisampling
// (software rasterisers: there 4x multisampling costs more than twice the frame, and so
// does a full-screen filter such as FXAA, since every pass over the screen costs about as
// much as the scene itself). Geometric post-process anti-aliasing: the 3D pass draws into
// colour and depth textures, which are copied into the window; then the outline edges of the
// opaque meshes (MeshEdges: creases and borders facing the eye, and silhouettes, where one
// face turns away, picked each frame) are drawn over it as one-pixel lines, tested against
// the scene's depth. Each
// line pixel knows how far the true edge passes from its centre and takes that share of its
// neighbour across the edge, in one filtered texture read. Only pixels along edges are
// touched.
#pragma once

#include <GLES3/gl3.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "backends/desktop/GlShader.h"
#include "backends/desktop/MeshEdges.h"
#include "engine/DrawList.h"

namespace bg::platform::desktop {

class GlEdgeAntialiasing {
public:
    GlEdgeAntialiasing();
    ~GlEdgeAntialiasing();
    GlEdgeAntialiasing(const GlEdgeAntialiasing&) = delete;
    GlEdgeAntialiasing& operator=(const GlEdgeAntialiasing&) = delete;

    // Binds the target the 3D pass draws into at `width` x `height`, making or remaking it
    // when needed. False when the driver cannot make it; then nothing is bound.
    bool Bind(int width, int height);
    GLuint Framebuffer() const { return framebuffer_; }
    // Copies the 3D pass into `target` (0: the window's framebuffer; its depth too when
    // `withDepth`) and smooths the edges of `meshes`, seen by `camera`, there; leaves `target`
    // bound.
    void Resolve(const std::vector<const engine::MeshDraw*>& meshes,
                 const engine::CameraView& camera, uint64_t frame, GLuint target = 0,
                 bool withDepth = false);
    // Forgets the edges of meshes not drawn for more than `maxAgeFrames` frames.
    void Evict(uint64_t frame, uint64_t maxAgeFrames);

private:
    // A mesh's edges, kept while the mesh is drawn.
    struct MeshEdges {
        std::vector<MeshEdge> edges;
        uint32_t revision = 0;
        size_t meshVertexCount = 0;
        uint64_t lastUsedFrame = 0;
    };
    // Both ends of a line in world space; the line's two vertices swap them.
    struct LineVertex {
        float position[3], other[3], secondEnd;
    };
    const MeshEdges& Get(const engine::Mesh& mesh, uint64_t frame);
    // Appends the lines of the edges that outline `draw` seen from the camera.
    void AddOutline(const MeshEdges& edges, const engine::MeshDraw& draw,
                    engine::Vec3 cameraPosition);
    void CreateLineArray();
    void FreeTarget();

    GlShader shader_;
    GLint viewProjection_, cameraPosition_, screenSize_, scene_, depth_;
    GLuint framebuffer_ = 0;
    GLuint colorTexture_ = 0;
    GLuint depthTexture_ = 0;
    int width_ = 0;
    int height_ = 0;
    bool failed_ = false;
    std::unordered_map<const engine::Mesh*, MeshEdges> edges_;
    // The frame's lines; kept to reuse their memory.
    std::vector<LineVertex> vertices_;
    GLuint lineArray_ = 0;
    GLuint lineBuffer_ = 0;
    size_t lineCapacity_ = 0;  // bytes
};

}  // namespace bg::platform::desktop
