// MeshBuilder: accumulates triangles for the models generated in code. Offers the few
// shapes the game's objects are made of: boxes (square-edged or rounded), flat convex
// polygons, grids and prisms, surfaces of revolution (lathe) and tori, each with outward
// normals. An optional transform applies to everything added after it is set, and so do an
// optional texture projection and shading (vertex colours: light baked into the model).
// Produces an engine Mesh (CPU data only).
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/Math.h"
#include "engine/Mesh.h"

namespace bg::models {

class MeshBuilder {
public:
    // Texture coordinates of a vertex from its position and normal (before the transform).
    using UvProjection = std::function<engine::Vec2(engine::Vec3 position, engine::Vec3 normal)>;
    // Colour of a vertex from its position (before the transform).
    using Shade = std::function<engine::Color(engine::Vec3 position)>;

    // Applies `transform` to the positions (and its rotation to the normals) of shapes
    // added from now on.
    void SetTransform(const engine::Mat4& transform);
    // Shapes added from now on take their texture coordinates from `projection` instead of
    // their own; an empty one restores their own.
    void SetUvProjection(UvProjection projection);
    // Shapes added from now on take their vertex colours from `shade`; empty = white.
    void SetShade(Shade shade);

    uint32_t AddVertex(engine::Vec3 position, engine::Vec3 normal, engine::Vec2 uv = {});
    void AddTriangle(uint32_t a, uint32_t b, uint32_t c);
    // A flat quad with corners in counter-clockwise order seen from its front.
    void AddQuad(engine::Vec3 a, engine::Vec3 b, engine::Vec3 c, engine::Vec3 d);
    // An axis-aligned box with flat faces.
    void AddBox(engine::Vec3 min, engine::Vec3 max);
    // A cube of half size `half` centred on the origin whose edges and corners are rounded
    // with `radius`, each rounding made of `segments` bands; the flat faces are single quads.
    void AddRoundedCube(float half, float radius, int segments);
    // A flat grid facing up at height y through the given x and z lines (ascending), so a
    // shade varies across it.
    void AddGridY(const std::vector<float>& xs, const std::vector<float>& zs, float y);
    // A convex polygon in the xz plane at height y (counter-clockwise seen from above),
    // facing up, or down when `facingUp` is false.
    void AddPolygonY(const std::vector<engine::Vec2>& outlineXZ, float y, bool facingUp);
    // A convex prism: the polygon above from y0 to y1 with its side walls.
    void AddPrismY(const std::vector<engine::Vec2>& outlineXZ, float y0, float y1);
    // Surface of revolution about the y axis. `profile` holds (radius, y) points; each
    // profile segment becomes a band with its own normals, so corners stay crisp.
    // A profile running with growing y faces outwards when radii are positive.
    void AddLathe(const std::vector<engine::Vec2>& profile, int segments);
    // A ring about the y axis at height 0: tube radius `tube` around radius `radius`,
    // covering the angle range [a0, a1] in radians.
    void AddTorus(float radius, float tube, int segments, int tubeSegments, float a0 = 0.0f,
                  float a1 = 6.2831853f);
    // A flat disc facing `normal`.
    void AddDisc(engine::Vec3 centre, engine::Vec3 normal, float radius, int segments);

    // Ends the current submesh: the triangles added since the last call form one submesh
    // (drawn with its own material).
    void EndSubmesh();

    uint32_t VertexCount() const { return static_cast<uint32_t>(vertices_.size()); }
    // The mesh with its bounds; triangles after the last EndSubmesh form the last submesh.
    engine::Mesh Build() const;

private:
    engine::Mat4 transform_{1.0f};
    engine::Mat3 normalTransform_{1.0f};
    UvProjection uvProjection_;
    Shade shade_;
    std::vector<engine::Vertex> vertices_;
    std::vector<uint32_t> indices_;
    std::vector<engine::Submesh> submeshes_;
};

}  // namespace bg::models
