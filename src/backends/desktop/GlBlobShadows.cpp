// Blob shadows.
#include "backends/desktop/GlBlobShadows.h"

namespace bg::platform::desktop {

namespace {

constexpr const char* kBlobVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aOffset;
uniform mat4 uViewProjection;
out vec2 vOffset;
void main() {
    vOffset = aOffset;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// Darkest under the middle of the piece, fading out to nothing at the disc's edge.
constexpr const char* kBlobFragment = R"(#version 300 es
precision mediump float;
in vec2 vOffset;
out vec4 fragColor;
void main() {
    float shade = 1.0 - smoothstep(0.45, 1.0, length(vOffset));
    fragColor = vec4(0.0, 0.0, 0.0, 0.55 * shade);
}
)";

// The disc's radius over the piece's half width, and its height above the resting surface.
constexpr float kSpread = 1.3f;
// In world units; keeps the disc from being coplanar with the surface, together with the polygon
// offset in Draw.
constexpr float kLift = 0.0003f;

}  // namespace

// Needs a current GL context. The buffer must be bound before the attribute pointers are set,
// because the vertex array records the buffer bound at that moment. It gets its storage in Draw.
GlBlobShadows::GlBlobShadows()
    : shader_(kBlobVertex, kBlobFragment), viewProjection_(shader_.Uniform("uViewProjection")) {
    glGenVertexArrays(1, &vertexArray_);
    glGenBuffers(1, &vertexBuffer_);
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    constexpr auto kStride = static_cast<GLsizei>(sizeof(Vertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, kStride, reinterpret_cast<const void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, kStride,
                          reinterpret_cast<const void*>(3 * sizeof(float)));
    glBindVertexArray(0);
}

GlBlobShadows::~GlBlobShadows() {
    glDeleteBuffers(1, &vertexBuffer_);
    glDeleteVertexArrays(1, &vertexArray_);
}

// Collects two triangles per caster in `vertices_`, then uploads and draws them together. The
// light must stand above the board, as its y is a divisor: towards (-0.45, 1, 0.6) gives a shift
// of (0.45, -0.6) per unit of height, whatever the vector's length.
void GlBlobShadows::Draw(const std::vector<const engine::MeshDraw*>& casters,
                         engine::Vec3 towardsLight, const engine::Mat4& viewProjection) {
    vertices_.clear();
    // Along the board, away from the light, per unit of height.
    const engine::Vec2 away{-towardsLight.x / towardsLight.y, -towardsLight.z / towardsLight.y};
    for (const engine::MeshDraw* caster : casters) {
        const engine::Bounds bounds = caster->mesh->bounds.Transformed(caster->world);
        const engine::Vec3 size = bounds.Size();
        const float y = bounds.min.y + kLift;
        // With that light, a piece 2 units high moves its disc by 0.45 in x and -0.6 in z.
        const engine::Vec2 centre =
            engine::Vec2{bounds.Center().x, bounds.Center().z} + away * (size.y * 0.5f);
        // A box 2 wide gets a quad reaching 1.3 to each side. The corner offsets of -1 and 1 put
        // the fade's end on the ellipse touching the quad's sides, so the corners stay
        // transparent.
        const float rx = size.x * 0.5f * kSpread;
        const float rz = size.z * 0.5f * kSpread;
        const Vertex corners[4] = {{centre.x - rx, y, centre.y - rz, -1, -1},
                                   {centre.x + rx, y, centre.y - rz, 1, -1},
                                   {centre.x + rx, y, centre.y + rz, 1, 1},
                                   {centre.x - rx, y, centre.y + rz, -1, 1}};
        // Two triangles sharing the diagonal from corner 0 to corner 2.
        for (int i : {0, 2, 1, 0, 3, 2}) {
            vertices_.push_back(corners[i]);
        }
    }
    if (vertices_.empty()) {
        return;
    }
    shader_.Use();
    glUniformMatrix4fv(viewProjection_, 1, GL_FALSE, &viewProjection[0][0]);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Without depth writes, overlapping discs blend instead of hiding one another, and later draws
    // are not tested against them.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    // Drawn on the surfaces they lie on: pulled towards the eye so they win the depth test.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1.0f, -4.0f);
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    // New storage each time, so the driver need not wait for a draw still reading the last
    // contents.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)),
                 vertices_.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
    glBindVertexArray(0);
    // Only the polygon offset and the depth writes are put back. Blending stays on and face
    // culling off, so what is drawn next must set both for itself.
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDepthMask(GL_TRUE);
}

}  // namespace bg::platform::desktop
