// Geometric post-process anti-aliasing.
#include "backends/desktop/GlEdgeAntialiasing.h"

#include "backends/desktop/MeshEdges.h"
#include "engine/Log.h"

namespace bg::platform::desktop {

namespace {

// Each vertex projects both ends, so every pixel of the line knows the whole edge. On an 800 x 600
// target a point at x 0.5, y 0 after the division by w lands at (600, 300). If the edge then
// passes 0.2 pixels from a pixel's centre, the fragment stage reads 0.5 - 0.2 = 0.3 pixels towards
// the neighbour, which mixes in 30 percent of it.
constexpr const char* kEdgeVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aOther;
layout(location = 2) in float aSecondEnd;  // 0 at the edge's first end, 1 at its second
uniform mat4 uViewProjection;
uniform vec3 uCameraPosition;
uniform vec2 uScreenSize;
flat out vec4 vEdge;  // the edge's first and second end in window pixels
vec2 ToWindow(vec4 clip) { return (clip.xy / clip.w * 0.5 + 0.5) * uScreenSize; }
void main() {
    vec3 here = aPosition;  // world space
    vec3 there = aOther;
    vec2 hereOnScreen = ToWindow(uViewProjection * vec4(here, 1.0));
    vec2 thereOnScreen = ToWindow(uViewProjection * vec4(there, 1.0));
    vEdge = aSecondEnd < 0.5 ? vec4(hereOnScreen, thereOnScreen) : vec4(thereOnScreen, hereOnScreen);
    // The line lies on its surfaces: a tenth of a millimetre towards the eye wins the depth test.
    gl_Position = uViewProjection * vec4(here + normalize(uCameraPosition - here) * 0.0001, 1.0);
}
)";

// The true edge passes d pixels from this pixel's centre across the line's direction; the
// part of the pixel beyond it, 0.5 - |d|, belongs to the neighbour on the other side. One
// filtered read that far towards the neighbour mixes the two in that share.
constexpr const char* kEdgeFragment = R"(#version 300 es
precision highp float;
uniform sampler2D uScene;
uniform highp sampler2D uDepth;
uniform vec2 uScreenSize;
flat in vec4 vEdge;
out vec4 fragColor;
void main() {
    // Edges behind what the scene shows here are hidden.
    if (gl_FragCoord.z > texelFetch(uDepth, ivec2(gl_FragCoord.xy), 0).r) {
        discard;
    }
    vec2 a = vEdge.xy;
    vec2 along = vEdge.zw - a;
    vec2 p = gl_FragCoord.xy;
    vec2 offset;
    if (abs(along.x) >= abs(along.y)) {
        float d = a.y + along.y * (p.x - a.x) / along.x - p.y;
        offset = vec2(0.0, sign(d) * max(0.5 - abs(d), 0.0));
    } else {
        float d = a.x + along.x * (p.y - a.y) / along.y - p.x;
        offset = vec2(sign(d) * max(0.5 - abs(d), 0.0), 0.0);
    }
    fragColor = texture(uScene, (p + offset) / uScreenSize);
}
)";

}  // namespace

// Only the shader is made here; the textures wait for the first Bind, and the line buffer for the
// first Resolve that has an edge to draw.
GlEdgeAntialiasing::GlEdgeAntialiasing()
    : shader_(kEdgeVertex, kEdgeFragment),
      viewProjection_(shader_.Uniform("uViewProjection")),
      cameraPosition_(shader_.Uniform("uCameraPosition")),
      screenSize_(shader_.Uniform("uScreenSize")),
      scene_(shader_.Uniform("uScene")),
      depth_(shader_.Uniform("uDepth")) {}

GlEdgeAntialiasing::~GlEdgeAntialiasing() {
    FreeTarget();
    if (lineArray_ != 0) {
        glDeleteBuffers(1, &lineBuffer_);
        glDeleteVertexArrays(1, &lineArray_);
    }
}

// The three objects are made together, so the framebuffer's name stands for all of them. Zeroing
// the names makes a second call harmless and tells Bind to build anew.
void GlEdgeAntialiasing::FreeTarget() {
    if (framebuffer_ != 0) {
        glDeleteFramebuffers(1, &framebuffer_);
        glDeleteTextures(1, &colorTexture_);
        glDeleteTextures(1, &depthTexture_);
    }
    framebuffer_ = colorTexture_ = depthTexture_ = 0;
}

// The target is kept while the size stays the same. A size of zero or less is refused without
// counting as a failure, so a later call with a real size still works; an incomplete framebuffer
// sets `failed_` for good, so the error is logged once and not retried every frame.
bool GlEdgeAntialiasing::Bind(int width, int height) {
    if (failed_ || width <= 0 || height <= 0) {
        return false;
    }
    if (framebuffer_ == 0 || width != width_ || height != height_) {
        FreeTarget();
        glGenTextures(1, &colorTexture_);
        glBindTexture(GL_TEXTURE_2D, colorTexture_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     nullptr);
        // The edge shader depends on linear filtering here: a read between two pixel centres
        // returns their mix. Clamping keeps reads at the screen's border from wrapping to the far
        // side.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glGenTextures(1, &depthTexture_);
        glBindTexture(GL_TEXTURE_2D, depthTexture_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, width, height, 0, GL_DEPTH_COMPONENT,
                     GL_UNSIGNED_INT, nullptr);
        // Depth is read with texelFetch, one exact texel, and GLES 3.0 does not filter a plain
        // depth texture.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glGenFramebuffers(1, &framebuffer_);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colorTexture_,
                               0);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depthTexture_,
                               0);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            engine::Log::Error("edge smoothing is not available; drawing without it");
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            FreeTarget();
            failed_ = true;
            return false;
        }
        // Stored only once the framebuffer is complete, since Resolve copies and scales by these
        // sizes.
        width_ = width;
        height_ = height;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    return true;
}

// Call after a successful Bind and the 3D pass. The scene is copied first, then the lines are
// drawn over the copy while sampling the untouched originals, so no line reads what another has
// written. `target` must be another framebuffer than the one from Bind, and with `withDepth` its
// depth format must match `depthTexture_`, as GLES requires for a depth blit.
void GlEdgeAntialiasing::Resolve(const std::vector<const engine::MeshDraw*>& meshes,
                                 const engine::CameraView& camera, uint64_t frame, GLuint target,
                                 bool withDepth) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target);
    // Both rectangles are equal, so pixels are copied one to one; a blit that includes depth
    // accepts no filter but GL_NEAREST.
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_,
                      GL_COLOR_BUFFER_BIT | (withDepth ? GL_DEPTH_BUFFER_BIT : 0), GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    // Unit 1 is set first so that unit 0 is left active. The numbers match the sampler uniforms
    // set below.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, depthTexture_);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, colorTexture_);

    shader_.Use();
    const engine::Mat4 viewProjection = camera.projection * camera.view;
    glUniformMatrix4fv(viewProjection_, 1, GL_FALSE, &viewProjection[0][0]);
    glUniform3fv(cameraPosition_, 1, &camera.position[0]);
    glUniform2f(screenSize_, static_cast<float>(width_), static_cast<float>(height_));
    glUniform1i(scene_, 0);
    glUniform1i(depth_, 1);
    // The fragment shader does the depth test itself against `depthTexture_`, as the target may
    // not have received the scene's depth. Blending is off because the filtered read already holds
    // the mixed colour.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    // The outline edges of every mesh as this camera sees it, in world space, in one draw.
    vertices_.clear();
    for (const engine::MeshDraw* draw : meshes) {
        AddOutline(Get(*draw->mesh, frame), *draw, camera.position);
    }
    // With no lines the plain copy is the result; `target` is bound already.
    if (vertices_.empty()) {
        return;
    }
    if (lineArray_ == 0) {
        CreateLineArray();
    }
    glBindVertexArray(lineArray_);
    glBindBuffer(GL_ARRAY_BUFFER, lineBuffer_);
    // The buffer grows but is not given new storage every frame: a software rasteriser takes
    // the vertices at the draw, and fresh storage each frame costs it page faults.
    const size_t bytes = vertices_.size() * sizeof(LineVertex);
    // Doubling leaves room for growth: 100 lines are 200 vertices of 28 bytes, 5600 bytes, so
    // 11200 are reserved and up to 200 lines fit before the next enlargement.
    if (bytes > lineCapacity_) {
        lineCapacity_ = bytes * 2;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(lineCapacity_), nullptr,
                     GL_DYNAMIC_DRAW);
    }
    // Older data may remain behind the first `bytes` bytes; the vertex count of the draw keeps it
    // from being read.
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices_.data());
    glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(vertices_.size()));
    glBindVertexArray(0);
}

void GlEdgeAntialiasing::AddOutline(const MeshEdges& edges, const engine::MeshDraw& draw,
                                    engine::Vec3 cameraPosition) {
    // Facing tests in the mesh's own space: the sign of a normal's dot product with the way
    // to the eye survives any invertible transform.
    const engine::Vec3 eye{glm::inverse(draw.world) * engine::Vec4(cameraPosition, 1.0f)};
    for (const MeshEdge& edge : edges.edges) {
        // The middle of the edge can stand for the whole face: the edge lies in the planes of both
        // its faces, so any point on it gives the same sign.
        const engine::Vec3 toEye = eye - (edge.a + edge.b) * 0.5f;
        const bool frontA = glm::dot(edge.normalA, toEye) > 0.0f;
        const bool frontB = glm::dot(edge.normalB, toEye) > 0.0f;
        // At least one face must look at the eye. A crease is then drawn even if both do, such as
        // the edge between a box's visible top and side; a smooth joint is drawn only where one
        // face looks away, which makes it part of the silhouette.
        if ((frontA || frontB) && (edge.crease || frontA != frontB)) {
            const engine::Vec3 a{draw.world * engine::Vec4(edge.a, 1.0f)};
            const engine::Vec3 b{draw.world * engine::Vec4(edge.b, 1.0f)};
            // The ends are swapped between the two vertices, and the flag lets the shader put them
            // back in order. Both vertices thus yield the same flat `vEdge`, whichever one
            // supplies it.
            vertices_.push_back({{a.x, a.y, a.z}, {b.x, b.y, b.z}, 0.0f});
            vertices_.push_back({{b.x, b.y, b.z}, {a.x, a.y, a.z}, 1.0f});
        }
    }
}

// Records the layout only: 28 bytes a vertex, with the parts at 0, 12 and 24. `lineCapacity_` is
// still 0, so the Resolve that calls this goes on to allocate the storage.
void GlEdgeAntialiasing::CreateLineArray() {
    glGenVertexArrays(1, &lineArray_);
    glGenBuffers(1, &lineBuffer_);
    glBindVertexArray(lineArray_);
    glBindBuffer(GL_ARRAY_BUFFER, lineBuffer_);
    constexpr auto kStride = static_cast<GLsizei>(sizeof(LineVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, kStride,
                          reinterpret_cast<const void*>(offsetof(LineVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, kStride,
                          reinterpret_cast<const void*>(offsetof(LineVertex, other)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, kStride,
                          reinterpret_cast<const void*>(offsetof(LineVertex, secondEnd)));
    glBindVertexArray(0);
}

// Finds the edges once per mesh and again when its revision or vertex count changes. The key is
// the mesh's address, and the reference stays valid until Evict drops the entry.
const GlEdgeAntialiasing::MeshEdges& GlEdgeAntialiasing::Get(const engine::Mesh& mesh,
                                                             uint64_t frame) {
    auto [it, added] = edges_.try_emplace(&mesh);
    MeshEdges& edges = it->second;
    // As for the mesh cache: the sizes catch a new mesh at a freed one's address.
    if (added || edges.revision != mesh.revision || edges.meshVertexCount != mesh.vertices.size()) {
        edges.edges = FindMeshEdges(mesh);
        edges.revision = mesh.revision;
        edges.meshVertexCount = mesh.vertices.size();
    }
    // Stamped on every use, not just when the edges are found, because Evict measures age from
    // here.
    edges.lastUsedFrame = frame;
    return edges;
}

// With a limit of 60, a mesh last drawn in frame 100 is kept in frame 160 and dropped in 161.
// `frame` must not run backwards: the unsigned difference would wrap to a huge age. The mesh
// pointers are not followed, so entries of freed meshes can be removed too.
void GlEdgeAntialiasing::Evict(uint64_t frame, uint64_t maxAgeFrames) {
    std::erase_if(
        edges_, [&](const auto& item) { return frame - item.second.lastUsedFrame > maxAgeFrames; });
}

}  // namespace bg::platform::desktop
