// Geometry as CPU data for the renderer: vertices with position, normal, texture
// coordinate and colour (multiplies the material's colour: light baked into the model),
// 32-bit triangle indices, and submeshes (index ranges) that each take one
// material of the mesh renderer. Held by shared pointer; the renderer uploads it once per
// `revision` (bump it after changing the data).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/Bounds.h"
#include "engine/Math.h"

namespace bg::engine {

struct Vertex {
    Vec3 position{0.0f};
    Vec3 normal{0.0f, 1.0f, 0.0f};
    Vec2 uv{0.0f};
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
};

struct Submesh {
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
};

struct Mesh {
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;
    // Empty means one submesh over all indices.
    std::vector<Submesh> submeshes;
    Bounds bounds;
    std::uint32_t revision = 0;

    // Sets `bounds` to the box around all vertex positions.
    void ComputeBounds();
    std::size_t SubmeshCount() const { return submeshes.empty() ? 1 : submeshes.size(); }
    Submesh SubmeshAt(std::size_t index) const;
};

}  // namespace bg::engine
