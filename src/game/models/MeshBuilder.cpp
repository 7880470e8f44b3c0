// Shape generation for the code-built models.
#include "game/models/MeshBuilder.h"

#include <cmath>

namespace bg::models {

using engine::Vec2;
using engine::Vec3;

void MeshBuilder::SetTransform(const engine::Mat4& transform) {
    transform_ = transform;
    normalTransform_ = glm::transpose(glm::inverse(engine::Mat3(transform)));
}

void MeshBuilder::SetUvProjection(UvProjection projection) {
    uvProjection_ = std::move(projection);
}

void MeshBuilder::SetShade(Shade shade) {
    shade_ = std::move(shade);
}

uint32_t MeshBuilder::AddVertex(Vec3 position, Vec3 normal, Vec2 uv) {
    vertices_.push_back({Vec3(transform_ * engine::Vec4(position, 1.0f)),
                         glm::normalize(normalTransform_ * normal),
                         uvProjection_ ? uvProjection_(position, normal) : uv,
                         shade_ ? shade_(position) : engine::Color(1.0f)});
    return static_cast<uint32_t>(vertices_.size() - 1);
}

void MeshBuilder::AddTriangle(uint32_t a, uint32_t b, uint32_t c) {
    indices_.insert(indices_.end(), {a, b, c});
}

void MeshBuilder::AddQuad(Vec3 a, Vec3 b, Vec3 c, Vec3 d) {
    const Vec3 normal = glm::normalize(glm::cross(b - a, c - a));
    const uint32_t ia = AddVertex(a, normal, {0, 0});
    const uint32_t ib = AddVertex(b, normal, {1, 0});
    const uint32_t ic = AddVertex(c, normal, {1, 1});
    const uint32_t id = AddVertex(d, normal, {0, 1});
    AddTriangle(ia, ib, ic);
    AddTriangle(ia, ic, id);
}

void MeshBuilder::AddBox(Vec3 lo, Vec3 hi) {
    // Counter-clockwise seen from outside, in a right-handed frame.
    AddQuad({lo.x, hi.y, lo.z}, {lo.x, hi.y, hi.z}, {hi.x, hi.y, hi.z}, {hi.x, hi.y, lo.z});  // top
    AddQuad({lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, lo.y, hi.z},
            {lo.x, lo.y, hi.z});  // bottom
    AddQuad({lo.x, lo.y, lo.z}, {lo.x, hi.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, lo.y, lo.z});  // -z
    AddQuad({lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z});  // +z
    AddQuad({lo.x, lo.y, lo.z}, {lo.x, lo.y, hi.z}, {lo.x, hi.y, hi.z}, {lo.x, hi.y, lo.z});  // -x
    AddQuad({hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, hi.y, hi.z}, {hi.x, lo.y, hi.z});  // +x
}

void MeshBuilder::AddRoundedCube(float half, float radius, int segments) {
    // Each face is a grid whose lines run through the rounded bands and the flat middle;
    // every grid point is pushed out from the inner cube (half - radius) to the radius.
    // Neighbouring faces meet on the same points, so the surface is closed.
    // A face's grid reaches the edge at 45 degrees, where the neighbouring face's grid takes
    // over; lines at even steps of that angle keep the bands even.
    const float inner = half - radius;
    std::vector<float> lines;
    for (int i = segments; i >= 0; --i) {
        const float angle = 0.7853982f * static_cast<float>(i) / static_cast<float>(segments);
        lines.push_back(-inner - radius * std::tan(angle));
    }
    for (int i = 0; i <= segments; ++i) {
        const float angle = 0.7853982f * static_cast<float>(i) / static_cast<float>(segments);
        lines.push_back(inner + radius * std::tan(angle));
    }
    struct Face {
        Vec3 normal, u, v;  // u x v = normal
    };
    const Face faces[] = {{{0, 1, 0}, {0, 0, 1}, {1, 0, 0}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
                          {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
                          {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}}};
    const auto count = static_cast<uint32_t>(lines.size());
    for (const Face& face : faces) {
        const uint32_t first = VertexCount();
        for (float a : lines) {
            for (float b : lines) {
                const Vec3 onFace = face.normal * half + face.u * a + face.v * b;
                const Vec3 core = glm::clamp(onFace, Vec3(-inner), Vec3(inner));
                const Vec3 out = onFace - core;
                const Vec3 normal = glm::length(out) > 1e-9f ? glm::normalize(out) : face.normal;
                // Flat parts keep the face's plane; rounded parts lie on the radius.
                const Vec3 position = core + normal * radius;
                AddVertex(position, normal, {0.5f, 0.5f});
            }
        }
        for (uint32_t i = 0; i + 1 < count; ++i) {
            for (uint32_t j = 0; j + 1 < count; ++j) {
                const uint32_t a = first + i * count + j;
                AddTriangle(a, a + count, a + count + 1);
                AddTriangle(a, a + count + 1, a + 1);
            }
        }
    }
}

void MeshBuilder::AddGridY(const std::vector<float>& xs, const std::vector<float>& zs, float y) {
    const uint32_t first = VertexCount();
    const auto columns = static_cast<uint32_t>(xs.size());
    for (float z : zs) {
        for (float x : xs) {
            AddVertex({x, y, z}, {0, 1, 0}, {x, z});
        }
    }
    for (uint32_t row = 0; row + 1 < zs.size(); ++row) {
        for (uint32_t column = 0; column + 1 < columns; ++column) {
            const uint32_t a = first + row * columns + column;
            // x and z ascending: (a, a + columns, a + 1) turns counter-clockwise seen from +y.
            AddTriangle(a, a + columns, a + columns + 1);
            AddTriangle(a, a + columns + 1, a + 1);
        }
    }
}

void MeshBuilder::AddPolygonY(const std::vector<Vec2>& outline, float y, bool facingUp) {
    // Signed area in (x, z): negative means the outline turns from +x towards -z, which is
    // counter-clockwise seen from above in a right-handed frame.
    float area = 0.0f;
    for (size_t i = 0; i < outline.size(); ++i) {
        const Vec2 a = outline[i];
        const Vec2 b = outline[(i + 1) % outline.size()];
        area += a.x * b.y - b.x * a.y;
    }
    const bool keepOrder = (area < 0.0f) == facingUp;
    const Vec3 normal{0, facingUp ? 1.0f : -1.0f, 0};
    const uint32_t first = VertexCount();
    for (const Vec2& p : outline) {
        AddVertex({p.x, y, p.y}, normal, p);
    }
    for (uint32_t i = 1; i + 1 < outline.size(); ++i) {
        if (keepOrder) {
            AddTriangle(first, first + i, first + i + 1);
        } else {
            AddTriangle(first, first + i + 1, first + i);
        }
    }
}

void MeshBuilder::AddPrismY(const std::vector<Vec2>& outline, float y0, float y1) {
    AddPolygonY(outline, y1, true);
    AddPolygonY(outline, y0, false);
    Vec2 centre{0, 0};
    for (const Vec2& p : outline) {
        centre += p / static_cast<float>(outline.size());
    }
    for (size_t i = 0; i < outline.size(); ++i) {
        const Vec2 a = outline[i];
        const Vec2 b = outline[(i + 1) % outline.size()];
        // Pick the corner order whose face points away from the centre.
        const Vec2 mid = (a + b) * 0.5f - centre;
        const Vec2 edge = b - a;
        const bool keepOrder = edge.y * mid.x - edge.x * mid.y < 0.0f;
        if (keepOrder) {
            AddQuad({a.x, y0, a.y}, {b.x, y0, b.y}, {b.x, y1, b.y}, {a.x, y1, a.y});
        } else {
            AddQuad({b.x, y0, b.y}, {a.x, y0, a.y}, {a.x, y1, a.y}, {b.x, y1, b.y});
        }
    }
}

void MeshBuilder::AddLathe(const std::vector<Vec2>& profile, int segments) {
    constexpr float kTwoPi = 6.2831853f;
    for (size_t s = 0; s + 1 < profile.size(); ++s) {
        const Vec2 p0 = profile[s];
        const Vec2 p1 = profile[s + 1];
        // Normal of the segment in the (radius, y) plane, pointing away from the axis for a
        // segment that climbs in y.
        const Vec2 along = p1 - p0;
        Vec2 n2{along.y, -along.x};
        if (glm::length(n2) == 0.0f) {
            continue;
        }
        n2 = glm::normalize(n2);
        const uint32_t first = VertexCount();
        for (int i = 0; i <= segments; ++i) {
            const float a = kTwoPi * static_cast<float>(i) / static_cast<float>(segments);
            const float c = std::cos(a);
            const float sn = std::sin(a);
            const Vec3 normal{n2.x * c, n2.y, n2.x * sn};
            const float u = static_cast<float>(i) / static_cast<float>(segments);
            AddVertex({p0.x * c, p0.y, p0.x * sn}, normal, {u, 0});
            AddVertex({p1.x * c, p1.y, p1.x * sn}, normal, {u, 1});
        }
        for (int i = 0; i < segments; ++i) {
            const uint32_t a = first + static_cast<uint32_t>(i) * 2;
            // Angle grows from +x towards +z, which seen from outside runs clockwise in a
            // right-handed frame; order the triangles so they face outwards.
            AddTriangle(a, a + 1, a + 3);
            AddTriangle(a, a + 3, a + 2);
        }
    }
}

void MeshBuilder::AddTorus(float radius, float tube, int segments, int tubeSegments, float a0,
                           float a1) {
    constexpr float kTwoPi = 6.2831853f;
    const uint32_t first = VertexCount();
    for (int i = 0; i <= segments; ++i) {
        const float a = a0 + (a1 - a0) * static_cast<float>(i) / static_cast<float>(segments);
        const Vec3 centre{radius * std::cos(a), 0, radius * std::sin(a)};
        const Vec3 outward{std::cos(a), 0, std::sin(a)};
        for (int j = 0; j <= tubeSegments; ++j) {
            const float b = kTwoPi * static_cast<float>(j) / static_cast<float>(tubeSegments);
            const Vec3 normal = outward * std::cos(b) + Vec3{0, std::sin(b), 0};
            AddVertex(centre + normal * tube, normal);
        }
    }
    const auto stride = static_cast<uint32_t>(tubeSegments + 1);
    for (int i = 0; i < segments; ++i) {
        for (int j = 0; j < tubeSegments; ++j) {
            const uint32_t a = first + static_cast<uint32_t>(i) * stride + static_cast<uint32_t>(j);
            AddTriangle(a, a + 1, a + stride + 1);
            AddTriangle(a, a + stride + 1, a + stride);
        }
    }
}

}  // namespace bg::models

namespace bg::models {

void MeshBuilder::AddDisc(Vec3 centre, Vec3 normal, float radius, int segments) {
    constexpr float kTwoPi = 6.2831853f;
    normal = glm::normalize(normal);
    const Vec3 helper = std::abs(normal.y) < 0.9f ? Vec3{0, 1, 0} : Vec3{1, 0, 0};
    const Vec3 t1 = glm::normalize(glm::cross(normal, helper));
    const Vec3 t2 = glm::cross(normal, t1);  // (t1, t2, normal) is right-handed
    const uint32_t middle = AddVertex(centre, normal, {0.5f, 0.5f});
    for (int i = 0; i <= segments; ++i) {
        const float a = kTwoPi * static_cast<float>(i) / static_cast<float>(segments);
        AddVertex(centre + (t1 * std::cos(a) + t2 * std::sin(a)) * radius, normal);
    }
    for (int i = 0; i < segments; ++i) {
        AddTriangle(middle, middle + 1 + static_cast<uint32_t>(i),
                    middle + 2 + static_cast<uint32_t>(i));
    }
}

void MeshBuilder::EndSubmesh() {
    const uint32_t first =
        submeshes_.empty() ? 0 : submeshes_.back().firstIndex + submeshes_.back().indexCount;
    submeshes_.push_back({first, static_cast<uint32_t>(indices_.size()) - first});
}

engine::Mesh MeshBuilder::Build() const {
    engine::Mesh mesh;
    mesh.vertices = vertices_;
    mesh.indices = indices_;
    if (!submeshes_.empty()) {
        mesh.submeshes = submeshes_;
        const uint32_t end = submeshes_.back().firstIndex + submeshes_.back().indexCount;
        if (end < indices_.size()) {
            mesh.submeshes.push_back({end, static_cast<uint32_t>(indices_.size()) - end});
        }
    }
    mesh.ComputeBounds();
    return mesh;
}

}  // namespace bg::models
