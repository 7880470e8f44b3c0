// Mesh upload and eviction.
#include "backends/desktop/GlMeshCache.h"

#include <cstddef>

namespace bg::platform::desktop {

// Keeps one vertex array with its vertex and index buffer per CPU mesh, keyed by the mesh's
// address. Get uploads when the entry is new or stale and stamps it with the frame number; Evict
// compares those stamps with the current frame and frees the old entries. The destructor frees
// what is left, so the GL context must still be current then.
GlMeshCache::~GlMeshCache() {
    for (auto& [mesh, gl] : meshes_) {
        Free(gl);
    }
}

const GlMesh& GlMeshCache::Get(const engine::Mesh& mesh, uint64_t frame) {
    // A new entry starts with zero names and counts. References to it stay valid while other
    // meshes are added, until Evict erases it.
    auto [it, added] = meshes_.try_emplace(&mesh);
    GlMesh& gl = it->second;
    // A different mesh may later live at a freed mesh's address; the sizes catch most such
    // reuse, the revision catches edits.
    if (added || gl.revision != mesh.revision || gl.vertexCount != mesh.vertices.size() ||
        gl.indexCount != mesh.indices.size()) {
        Upload(mesh, gl);
    }
    gl.lastUsedFrame = frame;
    return gl;
}

void GlMeshCache::Evict(uint64_t frame, uint64_t maxAgeFrames) {
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        // With a maximum age of 300, a mesh last drawn in frame 10 survives frame 310 and goes in
        // frame 311. Both numbers are unsigned, so `frame` must not be behind a stamp.
        if (frame - it->second.lastUsedFrame > maxAgeFrames) {
            Free(it->second);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
}

void GlMeshCache::Upload(const engine::Mesh& mesh, GlMesh& gl) {
    // The names are made once; a changed mesh refills the same buffers.
    if (gl.vertexArray == 0) {
        glGenVertexArrays(1, &gl.vertexArray);
        glGenBuffers(1, &gl.vertexBuffer);
        glGenBuffers(1, &gl.indexBuffer);
    }
    glBindVertexArray(gl.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, gl.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(engine::Vertex)),
                 mesh.vertices.data(), GL_STATIC_DRAW);
    // The vertex array records this binding, so it must be made while the vertex array is bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gl.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint32_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    constexpr auto kStride = static_cast<GLsizei>(sizeof(engine::Vertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, kStride,
                          reinterpret_cast<const void*>(offsetof(engine::Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, kStride,
                          reinterpret_cast<const void*>(offsetof(engine::Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, kStride,
                          reinterpret_cast<const void*>(offsetof(engine::Vertex, uv)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, kStride,
                          reinterpret_cast<const void*>(offsetof(engine::Vertex, color)));
    glBindVertexArray(0);
    gl.revision = mesh.revision;
    gl.vertexCount = mesh.vertices.size();
    gl.indexCount = mesh.indices.size();
}

// Leaves the old names in `gl`, so the entry must be dropped afterwards.
void GlMeshCache::Free(GlMesh& gl) {
    glDeleteBuffers(1, &gl.vertexBuffer);
    glDeleteBuffers(1, &gl.indexBuffer);
    glDeleteVertexArrays(1, &gl.vertexArray);
}

}  // namespace bg::platform::desktop
