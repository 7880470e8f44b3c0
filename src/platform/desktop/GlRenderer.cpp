// The 3D and UI passes.
#include "platform/desktop/GlRenderer.h"

#include <stb_image_write.h>

#include <algorithm>
#include <cmath>

#include "platform/desktop/TextFit.h"
#include "platform/desktop/TextLayout.h"

namespace bg::platform::desktop {

namespace {

using engine::Vec2;
using engine::Vec3;

// Shader bodies; the version line and, for textured materials, "#define TEXTURED" are put
// in front. Untextured programs leave out the texture path entirely: a software rasteriser
// runs both sides of a branch on a uniform.
constexpr const char* kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uWorld;
uniform mat4 uViewProjection;
uniform mat3 uNormalMatrix;
out vec3 vWorldPosition;
out vec3 vNormal;
out vec2 vUv;
void main() {
    vec4 world = uWorld * vec4(aPosition, 1.0);
    vWorldPosition = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    vUv = aUv;
    gl_Position = uViewProjection * world;
}
)";

// Lighting per pixel. The normal is normalised again because interpolation shortens it. Ambient
// light blends by the normal's height: straight up gives the sky colour, straight down the ground
// colour, sideways the middle of both. Smoothness both tightens the highlight (0.5 gives an
// exponent of 83) and strengthens it. Highlight and rim are added after the base colour is
// multiplied in, so they show on black surfaces too.
constexpr const char* kLitFragment = R"(
precision highp float;
in vec3 vWorldPosition;
in vec3 vNormal;
in vec2 vUv;
uniform vec4 uColor;
uniform float uSmoothness;
uniform vec4 uUvRect;
uniform sampler2D uTexture;
uniform vec3 uCameraPosition;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uSkyColor;
uniform vec3 uGroundColor;
uniform vec3 uFillDirection;
uniform vec3 uFillColor;
out vec4 fragColor;
void main() {
    vec3 n = normalize(vNormal);
    vec3 toEye = normalize(uCameraPosition - vWorldPosition);
    vec4 base = uColor;
#ifdef TEXTURED
    base *= texture(uTexture, uUvRect.xy + vUv * uUvRect.zw);
#endif
    float diffuse = max(dot(n, uLightDirection), 0.0);
    vec3 ambient = mix(uGroundColor, uSkyColor, n.y * 0.5 + 0.5) +
                   max(dot(n, uFillDirection), 0.0) * uFillColor;
    vec3 halfway = normalize(uLightDirection + toEye);
    float shininess = mix(6.0, 160.0, uSmoothness);
    float specular = pow(max(dot(n, halfway), 0.0), shininess) * uSmoothness * 0.6;
    // A faint rim keeps dark glossy pieces readable against dark felt.
    float rim = pow(1.0 - max(dot(n, toEye), 0.0), 4.0) * 0.15 * uSmoothness;
    vec3 color = base.rgb * (ambient + diffuse * uLightColor) + (specular + rim) * uLightColor;
    fragColor = vec4(color, base.a);
}
)";

// Matte surfaces (no highlight) are lit per vertex: for the board's flat faces under a
// directional light that is exact, and it keeps the fragment work of the largest surfaces to
// one interpolated colour.
constexpr const char* kMatteVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uWorld;
uniform mat4 uViewProjection;
uniform mat3 uNormalMatrix;
uniform vec4 uColor;
uniform vec4 uUvRect;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uSkyColor;
uniform vec3 uGroundColor;
uniform vec3 uFillDirection;
uniform vec3 uFillColor;
out vec4 vColor;
#ifdef TEXTURED
out vec2 vUv;
#endif
void main() {
    vec3 n = normalize(uNormalMatrix * aNormal);
    float diffuse = max(dot(n, uLightDirection), 0.0);
    vec3 ambient = mix(uGroundColor, uSkyColor, n.y * 0.5 + 0.5) +
                   max(dot(n, uFillDirection), 0.0) * uFillColor;
    vColor = vec4(uColor.rgb * (ambient + diffuse * uLightColor), uColor.a);
#ifdef TEXTURED
    vUv = uUvRect.xy + aUv * uUvRect.zw;
#endif
    gl_Position = uViewProjection * (uWorld * vec4(aPosition, 1.0));
}
)";

// All lighting arrives in `vColor`, with the material colour already multiplied in; only the
// texture is left to apply here.
constexpr const char* kMatteFragment = R"(
precision mediump float;
in vec4 vColor;
#ifdef TEXTURED
in vec2 vUv;
uniform sampler2D uTexture;
#endif
out vec4 fragColor;
void main() {
#ifdef TEXTURED
    fragColor = vColor * texture(uTexture, vUv);
#else
    fragColor = vColor;
#endif
}
)";

// GLSL wants the version line before anything else, so the shader bodies leave it out and it is
// joined on here, with the define directly after it.
std::string WithHeader(const char* body, bool textured) {
    return std::string("#version 300 es\n") + (textured ? "#define TEXTURED\n" : "") + body;
}

// Turns pixels with y down into clip space with y up. On a screen of 800 x 600, (0, 0) becomes
// (-1, 1), (400, 300) the centre and (800, 600) becomes (1, -1).
constexpr const char* kUiVertex = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreenSize;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition.x / uScreenSize.x * 2.0 - 1.0,
                       1.0 - aPosition.y / uScreenSize.y * 2.0, 0.0, 1.0);
}
)";

// Pictures are multiplied by the vertex colour. With `uAlphaOnly` set, the texture's red channel
// is taken as coverage: it scales the opacity and leaves the colour to the vertex, which is how
// one glyph texture serves text of any colour.
constexpr const char* kUiFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform int uAlphaOnly;
out vec4 fragColor;
void main() {
    vec4 texel = texture(uTexture, vUv);
    fragColor = uAlphaOnly != 0 ? vec4(vColor.rgb, vColor.a * texel.r) : vColor * texel;
}
)";

// Light from above the far left corner (world space, towards the light): its mirror image
// in the flat tops of the pieces falls beside the board in both match views.
const Vec3 kLightDirection = glm::normalize(Vec3{-0.45f, 1.0f, 0.6f});
// A face pointing straight up catches 1 / 1.25 = 0.8 of this light. Its red then gets 0.42 from
// the sky, 0.8 * 0.85 = 0.68 from the light and about 0.08 from the fill, about 1.18 times the
// base colour before any highlight.
constexpr Vec3 kLightColor{0.85f, 0.82f, 0.76f};
// The two ends of the ambient blend. A vertical face gets their mean, for red (0.42 + 0.16) / 2 =
// 0.29.
constexpr Vec3 kSkyColor{0.42f, 0.44f, 0.48f};
constexpr Vec3 kGroundColor{0.16f, 0.14f, 0.12f};
// A weak fill from the viewer's side so faces turned away from the light keep their colour.
const Vec3 kFillDirection = glm::normalize(Vec3{0.5f, 0.3f, -1.0f});
// Counted as ambient light in both lit shaders, so the fill brightens a surface but makes no
// highlight.
constexpr Vec3 kFillColor{0.30f, 0.29f, 0.28f};
// Passed to the mesh cache's Evict after each frame; 300 frames are five seconds at 60 frames a
// second.
constexpr uint64_t kMeshMaxAgeFrames = 300;
// Materials this matte or less get no highlight and take the per-vertex program.
constexpr float kMatteSmoothness = 0.15f;

// The lit programs: per pixel or per vertex, each without and with a texture.
enum ProgramIndex { kGlossy, kGlossyTextured, kMatte, kMatteTextured, kProgramCount };

// One submesh to draw, with its sort keys worked out beforehand. The pointers lead into the draw
// list, the picture cache and the default material, so it must not outlive the DrawMeshes call
// that built it.
struct SurfaceDraw {
    int program;               // ProgramIndex
    const GlPicture* picture;  // the material's texture, or null
    const engine::MeshDraw* draw;
    engine::Submesh submesh;
    const engine::Material* material;
    float distance;  // of the object's origin from the camera
    float size;      // the object's world bounding box diagonal
};

}  // namespace

// One lit program and the places of its uniforms (-1 for those it does not use).
struct GlRenderer::LitProgram {
    // The strings made by WithHeader are temporaries that last until the shader's constructor
    // returns, so the shader has to be done with their text by then.
    LitProgram(const char* vertex, const char* fragment, bool textured)
        : shader(WithHeader(vertex, textured).c_str(), WithHeader(fragment, textured).c_str()),
          viewProjection(shader.Uniform("uViewProjection")),
          world(shader.Uniform("uWorld")),
          normalMatrix(shader.Uniform("uNormalMatrix")),
          color(shader.Uniform("uColor")),
          smoothness(shader.Uniform("uSmoothness")),
          uvRect(shader.Uniform("uUvRect")),
          texture(shader.Uniform("uTexture")),
          cameraPosition(shader.Uniform("uCameraPosition")),
          lightDirection(shader.Uniform("uLightDirection")),
          lightColor(shader.Uniform("uLightColor")),
          skyColor(shader.Uniform("uSkyColor")),
          groundColor(shader.Uniform("uGroundColor")),
          fillDirection(shader.Uniform("uFillDirection")),
          fillColor(shader.Uniform("uFillColor")) {}

    // Must stay declared before the locations: members are initialised in the order of
    // declaration, and each location is asked of this shader.
    GlShader shader;
    GLint viewProjection, world, normalMatrix, color, smoothness, uvRect, texture, cameraPosition,
        lightDirection, lightColor, skyColor, groundColor, fillDirection, fillColor;
};

// Needs a current GL context, since shaders, textures and buffers are created here.
GlRenderer::GlRenderer(const std::filesystem::path& assetsDir)
    : uiShader_(kUiVertex, kUiFragment),
      pictures_(assetsDir / "pictures"),
      fonts_(assetsDir / "fonts") {
    // Each program has to stand at its ProgramIndex, with the textured one directly after its
    // plain twin, because DrawMeshes computes the index by adding 1 for a texture.
    programs_[kGlossy] = std::make_unique<LitProgram>(kLitVertex, kLitFragment, false);
    programs_[kGlossyTextured] = std::make_unique<LitProgram>(kLitVertex, kLitFragment, true);
    programs_[kMatte] = std::make_unique<LitProgram>(kMatteVertex, kMatteFragment, false);
    programs_[kMatteTextured] = std::make_unique<LitProgram>(kMatteVertex, kMatteFragment, true);
    // A single white pixel leaves the vertex colour unchanged when multiplied, so plain rectangles
    // and the caret can use the same shader as pictures.
    const unsigned char white[4] = {255, 255, 255, 255};
    glGenTextures(1, &whiteTexture_);
    glBindTexture(GL_TEXTURE_2D, whiteTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    // The default minifying filter expects mipmaps, which this texture does not have, so a filter
    // without them must be set.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    glGenVertexArrays(1, &uiVertexArray_);
    glGenBuffers(1, &uiVertexBuffer_);
    glBindVertexArray(uiVertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, uiVertexBuffer_);
    // The attribute offsets follow UiVertex: two floats of position at byte 0, two of uv at byte
    // 8, four of colour at byte 16. Changing the struct means changing these calls and the
    // `layout` lines of kUiVertex. The vertex array records the layout, so FlushUi only has to
    // bind it.
    constexpr auto kStride = static_cast<GLsizei>(sizeof(UiVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, kStride, reinterpret_cast<const void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, kStride,
                          reinterpret_cast<const void*>(2 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, kStride,
                          reinterpret_cast<const void*>(4 * sizeof(float)));
    glBindVertexArray(0);
}

// The GL context must still be current here, as for the picture cache.
GlRenderer::~GlRenderer() {
    glDeleteTextures(1, &whiteTexture_);
    glDeleteBuffers(1, &uiVertexBuffer_);
    glDeleteVertexArrays(1, &uiVertexArray_);
}

// A negative count means "choose": 0 samples on a software rasteriser, 4 elsewhere, and that
// choice needs a current GL context. Zero or more is taken as given. The number is only stored;
// Render applies it when it next binds the multisampled target.
void GlRenderer::SetMultisampling(int samples) {
    if (samples < 0) {
        // A software rasteriser shades on the CPU, where 4x costs about three times the frame.
        const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
        // glGetString may return null, from which a string cannot be built. An empty name matches
        // none of the software renderers and so gets 4 samples.
        const std::string renderer = name != nullptr ? name : "";
        const bool software = renderer.find("llvmpipe") != std::string::npos ||
                              renderer.find("softpipe") != std::string::npos ||
                              renderer.find("swrast") != std::string::npos;
        samples = software ? 0 : 4;
    }
    samples_ = samples;
}

// Size of the window in real pixels, which may differ from the draw list's screen size. Until a
// positive size is set, Render and WriteScreenshot fall back on the screen size.
void GlRenderer::SetFramebufferSize(int width, int height) {
    framebufferWidth_ = width;
    framebufferHeight_ = height;
}

// Draws the meshes, resolves the multisampled target if it was used, then lays the UI over the
// result. `frame_` goes up first, so every mesh fetched in this call is marked with the current
// frame before Evict compares ages at the end.
void GlRenderer::Render(const engine::DrawList& frame) {
    ++frame_;
    screenSize_ = frame.screenSize;
    const int width = framebufferWidth_ > 0 ? framebufferWidth_ : static_cast<int>(screenSize_.x);
    const int height =
        framebufferHeight_ > 0 ? framebufferHeight_ : static_cast<int>(screenSize_.y);
    // The UI shader divides by the screen size, so a draw list without one is measured in
    // framebuffer pixels instead.
    if (screenSize_.x <= 0 || screenSize_.y <= 0) {
        screenSize_ = {static_cast<float>(width), static_cast<float>(height)};
    }
    glViewport(0, 0, width, height);
    // The 3D pass goes through the multisampled target when there is one; the UI is drawn
    // on the window after the resolve.
    usedMultisample_ = frame.camera.present && multisample_.Bind(width, height, samples_);
    // Without a camera there is no 3D pass, and the UI stands on opaque black.
    const engine::Color clear =
        frame.camera.present ? frame.camera.clearColor : engine::Color{0.0f, 0.0f, 0.0f, 1.0f};
    glClearColor(clear.r, clear.g, clear.b, 1.0f);
    // glClear obeys the depth mask: with writing switched off, the old depth values would stay and
    // hide the new frame's meshes.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (frame.camera.present) {
        DrawMeshes(frame);
    }
    // Has to come before DrawUi: a resolve done later would copy the 3D picture over the UI.
    if (usedMultisample_) {
        multisample_.ResolveToWindow();
    }
    DrawUi(frame);
    meshes_.Evict(frame_, kMeshMaxAgeFrames);
}

// Gathers one SurfaceDraw per submesh, splits them into opaque and transparent, sorts each list
// for its own purpose and draws the opaque ones first. It leaves depth writing on, face culling
// off and blending on.
void GlRenderer::DrawMeshes(const engine::DrawList& frame) {
    std::vector<SurfaceDraw> opaque;
    std::vector<SurfaceDraw> transparent;
    static const engine::Material kDefaultMaterial;
    for (const engine::MeshDraw& draw : frame.meshes) {
        if (draw.mesh == nullptr || draw.mesh->indices.empty()) {
            continue;
        }
        // The fourth column of the world matrix is the object's position.
        const Vec3 origin{draw.world[3]};
        const float distance = glm::length(origin - frame.camera.position);
        const float size = glm::length(draw.mesh->bounds.Transformed(draw.world).Size());
        for (size_t i = 0; i < draw.mesh->SubmeshCount(); ++i) {
            const engine::Material* material = &kDefaultMaterial;
            if (draw.materials != nullptr && !draw.materials->empty()) {
                // When there are fewer materials than submeshes the last one serves the rest: two
                // materials on four submeshes are used as 0, 1, 1, 1.
                material = &(*draw.materials)[std::min(i, draw.materials->size() - 1)];
            }
            const GlPicture* picture =
                material->texture.empty() ? nullptr : &pictures_.Get(material->texture);
            if (picture != nullptr && picture->texture == 0) {
                picture = nullptr;  // missing: plain colour
            }
            // Relies on the order of ProgramIndex: kMatte is 2, and adding 1 for a picture gives
            // 3, kMatteTextured.
            const int program = (material->smoothness <= kMatteSmoothness ? kMatte : kGlossy) +
                                (picture != nullptr ? 1 : 0);
            SurfaceDraw surface{program,  picture,  &draw, draw.mesh->SubmeshAt(i),
                                material, distance, size};
            (material->transparent ? transparent : opaque).push_back(surface);
        }
    }
    // Far to near, because blending needs what lies behind to be drawn already. Submeshes of one
    // object have the same distance, and the stable sort keeps them in their given order.
    std::stable_sort(
        transparent.begin(), transparent.end(),
        [](const SurfaceDraw& a, const SurfaceDraw& b) { return a.distance > b.distance; });
    // Small objects first: pieces lie on top of the big board, so drawing them before it
    // lets the depth test skip the board's hidden fragments (a software rasteriser is bound
    // by fragment work).
    // Grouped by program, so each is bound once.
    std::stable_sort(opaque.begin(), opaque.end(), [](const SurfaceDraw& a, const SurfaceDraw& b) {
        // Size only decides within one program: a large glossy object still comes before a small
        // matte one. The depth test makes the picture right in either order; the sorting only
        // saves work.
        return a.program != b.program ? a.program < b.program : a.size < b.size;
    });

    const engine::Mat4 viewProjection = frame.camera.projection * frame.camera.view;
    const engine::Mat3 view3{frame.camera.view};
    const LitProgram* bound = nullptr;
    // Sets what stays the same for the whole frame, once each time the program changes. Uniforms a
    // program does not use have location -1, which glUniform calls ignore, so all four programs
    // can share this list.
    auto bind = [&](const LitProgram& program) {
        if (bound == &program) {
            return;
        }
        bound = &program;
        program.shader.Use();
        glUniformMatrix4fv(program.viewProjection, 1, GL_FALSE, &viewProjection[0][0]);
        glUniform3fv(program.cameraPosition, 1, &frame.camera.position[0]);
        glUniform3fv(program.lightDirection, 1, &kLightDirection[0]);
        glUniform3fv(program.lightColor, 1, &kLightColor[0]);
        glUniform3fv(program.skyColor, 1, &kSkyColor[0]);
        glUniform3fv(program.groundColor, 1, &kGroundColor[0]);
        glUniform3fv(program.fillDirection, 1, &kFillDirection[0]);
        glUniform3fv(program.fillColor, 1, &kFillColor[0]);
        // The sampler reads texture unit 0, the unit the pictures are bound to below.
        glUniform1i(program.texture, 0);
    };

    glEnable(GL_DEPTH_TEST);
    // Lets a surface at exactly the same depth as an earlier one draw over it, which the default
    // GL_LESS would refuse.
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    auto drawSurfaces = [&](const std::vector<SurfaceDraw>& surfaces) {
        // Starts empty on each call, so the transparent pass binds its first mesh afresh, while
        // `bound` carries over from the opaque pass.
        const engine::MeshDraw* current = nullptr;
        for (const SurfaceDraw& surface : surfaces) {
            const LitProgram& program = *programs_[static_cast<size_t>(surface.program)];
            if (bound != &program) {
                bind(program);
                // The world and normal matrices belong to the program, so after a switch they must
                // be set again even when the object is the same.
                current = nullptr;
            }
            if (surface.draw != current) {
                current = surface.draw;
                const GlMesh& gl = meshes_.Get(*current->mesh, frame_);
                glBindVertexArray(gl.vertexArray);
                glUniformMatrix4fv(program.world, 1, GL_FALSE, &current->world[0][0]);
                const engine::Mat3 world3{current->world};
                // Normals need the inverse transpose to stay upright on their surface under uneven
                // scaling: an object stretched to twice its width has the x part of its normals
                // halved. The shaders restore the length.
                const engine::Mat3 normalMatrix = glm::transpose(glm::inverse(world3));
                glUniformMatrix3fv(program.normalMatrix, 1, GL_FALSE, &normalMatrix[0][0]);
                // A mirroring view or object turns the winding round on screen.
                glFrontFace(glm::determinant(view3 * world3) < 0.0f ? GL_CW : GL_CCW);
            }
            const engine::Material& material = *surface.material;
            glUniform4fv(program.color, 1, &material.color[0]);
            glUniform1f(program.smoothness, material.smoothness);
            if (const GlPicture* picture = surface.picture) {
                glActiveTexture(GL_TEXTURE0);
                glBindTexture(GL_TEXTURE_2D, picture->texture);
                // The shaders expect the corner and the size, not two corners: u from 0.25 to
                // 0.375 is passed as 0.25 and 0.125.
                const engine::Vec4 rect{picture->uvMin, picture->uvMax - picture->uvMin};
                glUniform4fv(program.uvRect, 1, &rect[0]);
            }
            // With an index buffer bound, the last argument is a byte offset into it: a first
            // index of 6 becomes 24.
            glDrawElements(
                GL_TRIANGLES, static_cast<GLsizei>(surface.submesh.indexCount), GL_UNSIGNED_INT,
                reinterpret_cast<const void*>(surface.submesh.firstIndex * sizeof(uint32_t)));
        }
    };
    // Opaque surfaces go first without blending, filling the depth buffer that the transparent
    // ones are then tested against.
    glDisable(GL_BLEND);
    drawSurfaces(opaque);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Transparent surfaces are hidden by opaque ones but write no depth themselves, so one pane
    // cannot cut out another drawn after it.
    glDepthMask(GL_FALSE);
    drawSurfaces(transparent);
    glDepthMask(GL_TRUE);
    // Unbound so that later buffer calls cannot change the last mesh's vertex array.
    glBindVertexArray(0);
    // UI quads run clockwise on screen, and the front face is whatever the last mesh left set, so
    // culling could remove them.
    glDisable(GL_CULL_FACE);
}

// Draws the elements in list order, later ones over earlier ones. DrawImage and DrawLabel only
// queue quads; QueueQuad sends a batch off when the texture or its kind changes.
void GlRenderer::DrawUi(const engine::DrawList& frame) {
    if (frame.ui.empty()) {
        return;
    }
    fonts_.BeginFrame();
    // With the depth test off, list order alone decides what covers what.
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    uiShader_.Use();
    glUniform2f(uiShader_.Uniform("uScreenSize"), screenSize_.x, screenSize_.y);
    glUniform1i(uiShader_.Uniform("uTexture"), 0);
    for (const engine::UiDraw& draw : frame.ui) {
        if (draw.kind == engine::UiDraw::Kind::Image) {
            DrawImage(draw);
        } else {
            DrawLabel(draw);
        }
    }
    // The last batch has no following change of texture to send it off, so without this call the
    // topmost elements would be missing.
    FlushUi();
    glDisable(GL_BLEND);
}

void GlRenderer::DrawImage(const engine::UiDraw& draw) {
    auto toScreen = [&draw](Vec2 p) { return Vec2(draw.toScreen * engine::Vec3(p, 1.0f)); };
    // Corners from the rectangle's top-left (local y up), clockwise on screen.
    const Vec2 corners[4] = {
        toScreen({draw.rectMin.x, draw.rectMax.y}), toScreen({draw.rectMax.x, draw.rectMax.y}),
        toScreen({draw.rectMax.x, draw.rectMin.y}), toScreen({draw.rectMin.x, draw.rectMin.y})};
    // The white texture stays in place when no picture is named or the named one failed to load,
    // so the element appears as a rectangle in its own colour.
    GLuint texture = whiteTexture_;
    Vec2 uvMin{0.0f};
    Vec2 uvMax{1.0f};
    if (draw.picture != nullptr && !draw.picture->empty()) {
        const GlPicture& picture = pictures_.Get(*draw.picture);
        if (picture.texture != 0) {
            texture = picture.texture;
            uvMin = picture.uvMin;
            uvMax = picture.uvMax;
        }
    }
    QueueQuad(texture, false, corners, uvMin, uvMax, draw.color);
}

// Lays the text out in screen pixels, so glyphs are made at the size they are shown, then takes
// each corner back to local units and through the node's matrix, so that the text follows its
// node's position and rotation.
void GlRenderer::DrawLabel(const engine::UiDraw& draw) {
    const bool caret = draw.caret != engine::Caret::None;
    // An empty text is still handled when it has a caret, so that an empty input field can show
    // one.
    if (draw.text == nullptr || (draw.text->empty() && !caret) || draw.fontPixels < 1.0f) {
        return;
    }
    // Pixels per local unit of this node (its scale and the canvas scale together).
    const float scale = glm::length(Vec2(draw.toScreen[0]));
    // The scale is divided by below; a node shrunk to nothing has no text to show anyway.
    if (scale <= 1e-6f) {
        return;
    }
    // Rounded to whole pixels and kept within 4 to 256: 17.6 becomes 18 and 300 becomes 256.
    const int pixelSize = std::clamp(static_cast<int>(std::lround(draw.fontPixels)), 4, 256);
    // The minimum is rounded up, so text is not made smaller than asked, and capped at
    // `pixelSize`, so the range cannot turn round: 18.2 becomes 19, but only 16 when `pixelSize`
    // is 16.
    const int minPixelSize =
        std::clamp(static_cast<int>(std::ceil(draw.minFontPixels)), 4, pixelSize);
    const float localPerPixel = 1.0f / scale;
    const float rectWidth = (draw.rectMax.x - draw.rectMin.x) * scale;
    const float rectHeight = (draw.rectMax.y - draw.rectMin.y) * scale;
    // FitText receives the layout as a function of font size and word breaking, along with the
    // rectangle and the largest and smallest size allowed, and the block it returns is the one
    // drawn.
    const TextBlock block = FitText(
        [&](int size, bool breakWords) {
            return LayoutText(fonts_, *draw.text, size, rectWidth, breakWords);
        },
        Vec2(rectWidth, rectHeight), pixelSize, minPixelSize);
    float top = 0;  // pixels below the rectangle's top edge
    switch (draw.alignment.vertical) {
        case engine::VerticalAlignment::Top:
            break;
        case engine::VerticalAlignment::Middle:
            // Negative when the block is taller than the rectangle: 60 pixels of text in 40 start
            // at -10 and stick out equally above and below.
            top = (rectHeight - block.height) * 0.5f;
            break;
        case engine::VerticalAlignment::Bottom:
            top = rectHeight - block.height;
            break;
    }
    auto toScreen = [&](float px, float py) {
        // Pixel offsets from the rectangle's top-left, y down, into local units, y up.
        const Vec2 local{draw.rectMin.x + px * localPerPixel, draw.rectMax.y - py * localPerPixel};
        return Vec2(draw.toScreen * engine::Vec3(local, 1.0f));
    };
    for (const PlacedGlyph& placed : block.glyphs) {
        const Glyph& glyph = *placed.glyph;
        if (!glyph.drawable) {
            continue;
        }
        const float lineWidth = block.lineWidths[static_cast<size_t>(placed.line)];
        float left = 0;
        if (draw.alignment.horizontal == engine::HorizontalAlignment::Center) {
            left = (rectWidth - lineWidth) * 0.5f;
        } else if (draw.alignment.horizontal == engine::HorizontalAlignment::Right) {
            left = rectWidth - lineWidth;
        }
        // The glyph's box is relative to its pen position on the baseline, with y downwards like
        // `top`, so the offsets simply add up.
        const float x0 = left + placed.x + glyph.x0;
        const float x1 = left + placed.x + glyph.x1;
        const float y0 = top + placed.baseline + glyph.y0;
        const float y1 = top + placed.baseline + glyph.y1;
        const Vec2 corners[4] = {toScreen(x0, y0), toScreen(x1, y0), toScreen(x1, y1),
                                 toScreen(x0, y1)};
        QueueQuad(fonts_.Texture(), true, corners, glyph.uvMin, glyph.uvMax, draw.color);
    }
    // The check for lines also protects the subtraction below, where a count of 0 less 1 would
    // wrap round to a huge index.
    if (caret && !block.lineWidths.empty()) {
        // A thin bar as tall as a line: before the first line or after the last.
        const bool after = draw.caret == engine::Caret::AfterText;
        const std::size_t line = after ? block.lineWidths.size() - 1 : 0;
        const float lineWidth = block.lineWidths[line];
        float x = 0;
        if (draw.alignment.horizontal == engine::HorizontalAlignment::Center) {
            x = (rectWidth - lineWidth) * 0.5f;
        } else if (draw.alignment.horizontal == engine::HorizontalAlignment::Right) {
            x = rectWidth - lineWidth;
        }
        const FontMetrics metrics = fonts_.Metrics(pixelSize);
        // Seven hundredths of the font size, but at least one pixel: 20 gives 1 and 32 gives 2.
        const float width = std::max(1.0f, std::round(static_cast<float>(pixelSize) * 0.07f));
        // Leaves a gap of one bar width on either side: with a bar of 2 pixels, the caret after
        // the text starts 2 pixels past its end, and the one before it covers -4 to -2.
        x += after ? lineWidth + width : -2.0f * width;
        const float y0 = top + metrics.lineHeight * static_cast<float>(line);
        const float y1 = y0 + metrics.ascent + metrics.descent;
        const Vec2 corners[4] = {toScreen(x, y0), toScreen(x + width, y0), toScreen(x + width, y1),
                                 toScreen(x, y1)};
        QueueQuad(whiteTexture_, false, corners, Vec2(0.0f), Vec2(1.0f), draw.color);
    }
}

// Adds a quad to the open batch, which holds a single texture and a single value of `alphaOnly`.
// Corners come in the order top-left, top-right, bottom-right, bottom-left, matching the uv list,
// where v grows downwards.
void GlRenderer::QueueQuad(GLuint texture, bool alphaOnly, const Vec2 (&corners)[4], Vec2 uvMin,
                           Vec2 uvMax, engine::Color color) {
    // Must run before the batch fields are overwritten, because FlushUi draws the queued quads
    // with the old ones.
    if (!uiVertices_.empty() && (texture != batchTexture_ || alphaOnly != batchAlphaOnly_)) {
        FlushUi();
    }
    batchTexture_ = texture;
    batchAlphaOnly_ = alphaOnly;
    const Vec2 uvs[4] = {
        {uvMin.x, uvMin.y}, {uvMax.x, uvMin.y}, {uvMax.x, uvMax.y}, {uvMin.x, uvMax.y}};
    // Two triangles that share the diagonal from corner 0 to corner 2, so each quad queues six
    // vertices.
    for (int i : {0, 1, 2, 0, 2, 3}) {
        uiVertices_.push_back(
            {corners[i].x, corners[i].y, uvs[i].x, uvs[i].y, color.r, color.g, color.b, color.a});
    }
}

// Draws the queued quads in one call. The UI shader must be in use, as glUniform1i acts on the
// current program; DrawUi sees to that.
void GlRenderer::FlushUi() {
    if (uiVertices_.empty()) {
        return;
    }
    glUniform1i(uiShader_.Uniform("uAlphaOnly"), batchAlphaOnly_ ? 1 : 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, batchTexture_);
    glBindVertexArray(uiVertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, uiVertexBuffer_);
    // Gives the buffer fresh storage each time, so new vertices do not have to wait for an earlier
    // batch that is still being drawn.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(uiVertices_.size() * sizeof(UiVertex)),
                 uiVertices_.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(uiVertices_.size()));
    glBindVertexArray(0);
    // An empty list also tells QueueQuad that no batch is open, so the next quad may take any
    // texture.
    uiVertices_.clear();
}

// Saves what the window's framebuffer holds. Call it after Render and before the buffers are
// swapped, since the back buffer's content is undefined after a swap. Answers false when no size
// is known yet or the file cannot be written.
bool GlRenderer::WriteScreenshot(const std::string& path) const {
    const int width = framebufferWidth_ > 0 ? framebufferWidth_ : static_cast<int>(screenSize_.x);
    const int height =
        framebufferHeight_ > 0 ? framebufferHeight_ : static_cast<int>(screenSize_.y);
    if (width <= 0 || height <= 0) {
        return false;
    }
    std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * 4);
    // Rows are read without padding, which the row length of `width * 4` below relies on.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL rows run bottom-up; PNG rows top-down. The window is opaque.
    std::vector<unsigned char> flipped(pixels.size());
    const size_t row = static_cast<size_t>(width) * 4;
    for (int y = 0; y < height; ++y) {
        // With a height of 3, output row 0 is taken from row 2 and row 2 from row 0.
        std::copy_n(&pixels[static_cast<size_t>(height - 1 - y) * row], row,
                    &flipped[static_cast<size_t>(y) * row]);
    }
    // Blending lowers the stored alpha: half-transparent UI over an opaque pixel leaves 0.5 * 0.5
    // + 0.5 = 0.75, which would show as see-through in the PNG.
    for (size_t i = 3; i < flipped.size(); i += 4) {
        flipped[i] = 255;
    }
    return stbi_write_png(path.c_str(), width, height, 4, flipped.data(), static_cast<int>(row)) !=
           0;
}

}  // namespace bg::platform::desktop
