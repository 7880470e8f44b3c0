// GlMeshCache: GPU copies of the engine's CPU meshes. A mesh is uploaded the first time it
// is drawn and again when its revision changes; copies not drawn for a while are freed.
#pragma once

#include <GLES3/gl3.h>

#include <cstdint>
#include <unordered_map>

#include "engine/Mesh.h"

namespace bg::platform::desktop {

struct GlMesh {
    GLuint vertexArray = 0;
    GLuint vertexBuffer = 0;
    GLuint indexBuffer = 0;
    uint32_t revision = 0;
    size_t vertexCount = 0;
    size_t indexCount = 0;
    uint64_t lastUsedFrame = 0;
};

class GlMeshCache {
public:
    GlMeshCache() = default;
    ~GlMeshCache();
    GlMeshCache(const GlMeshCache&) = delete;
    GlMeshCache& operator=(const GlMeshCache&) = delete;

    // The GPU copy of `mesh`, uploaded if new or changed. Vertex attributes: 0 position,
    // 1 normal, 2 texture coordinate, 3 colour.
    const GlMesh& Get(const engine::Mesh& mesh, uint64_t frame);
    // Frees copies unused for more than `maxAgeFrames` frames.
    void Evict(uint64_t frame, uint64_t maxAgeFrames);

private:
    static void Upload(const engine::Mesh& mesh, GlMesh& target);
    static void Free(GlMesh& mesh);

    std::unordered_map<const engine::Mesh*, GlMesh> meshes_;
};

}  // namespace bg::platform::desktop
