/*
 * Derives the bounding box from the vertices and resolves submesh indices, treating an empty
 * submesh list as one range over all indices.
 */
#include "engine/Mesh.h"

namespace bg::engine {

void Mesh::ComputeBounds() {
    if (vertices.empty()) {
        bounds = {};
        return;
    }
    // Starting from a real vertex keeps the origin out of the box unless the mesh reaches it.
    bounds.min = bounds.max = vertices.front().position;
    for (const Vertex& vertex : vertices) {
        bounds.min = glm::min(bounds.min, vertex.position);
        bounds.max = glm::max(bounds.max, vertex.position);
    }
}

// The index is ignored when the list is empty; otherwise at() throws for one out of range.
Submesh Mesh::SubmeshAt(std::size_t index) const {
    if (submeshes.empty()) {
        return {0, static_cast<std::uint32_t>(indices.size())};
    }
    return submeshes.at(index);
}

}  // namespace bg::engine
