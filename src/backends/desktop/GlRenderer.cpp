// The frame: shadows, the 3D pass, anti-aliasing and the UI pass.
#include "backends/desktop/GlRenderer.h"

#include <stb_image_write.h>

#include <algorithm>
#include <cmath>

namespace bg::platform::desktop {

namespace {

using engine::Vec3;

// Draws a frame in passes: surfaces are collected and sorted, the shadow map is drawn, the scene
// goes to the window or to an anti-aliasing target that is resolved, and the UI comes last.
// CollectSurfaces fills lists that the later steps share; they hold pointers into the frame's draw
// list, so they serve only for that Render call. With post-process anti-aliasing, the part of the
// scene that casts no shadow can be kept in a layer and reused between frames. The driver's name
// decides the defaults for shadows, multisampling and texture filtering.
constexpr uint64_t kMeshMaxAgeFrames = 300;

}  // namespace

// Needs a current GL context, since the members and the driver query call GL. `software_` is set
// first because the filter choice and the automatic shadow mode read it.
GlRenderer::GlRenderer(const std::filesystem::path& assetsDir, const std::string& driverName,
                       SystemGlyphs* systemGlyphs)
    : software_(IsSoftwareRasteriser(driverName.empty() ? GlDriverName() : driverName)),
      pictures_(assetsDir / "pictures"),
      ui_(FontSources{assetsDir / "fonts", assetsDir / "fallback", systemGlyphs}, pictures_) {
    // The 3D pass's textures repeat across their surfaces, with mipmaps: blended between two
    // levels on a GPU; from the nearest level on a software rasteriser, where blending two
    // costs a sixth of the frame.
    glGenSamplers(1, &sceneSampler_);
    glSamplerParameteri(sceneSampler_, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glSamplerParameteri(sceneSampler_, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glSamplerParameteri(sceneSampler_, GL_TEXTURE_MIN_FILTER,
                        software_ ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_LINEAR);
    glSamplerParameteri(sceneSampler_, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    SetShadows(ShadowMode::Auto);
}

GlRenderer::~GlRenderer() {
    glDeleteSamplers(1, &sceneSampler_);
}

// Looks for the name anywhere in the string, with case respected, so "llvmpipe (LLVM)" matches. An
// empty name counts as a GPU.
bool GlRenderer::IsSoftwareRasteriser(const std::string& rendererName) {
    for (const char* software : {"llvmpipe", "softpipe", "swrast", "SwiftShader"}) {
        if (rendererName.find(software) != std::string::npos) {
            return true;
        }
    }
    return false;
}

// A null answer becomes an empty string, because a std::string cannot be built from null.
std::string GlRenderer::GlDriverName() {
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return name != nullptr ? name : "";
}

// A negative count means automatic: 0 on a software rasteriser, 4 otherwise. Zero or one makes the
// target's Bind refuse, so multisampling is off.
void GlRenderer::SetMultisampling(int samples) {
    // A software rasteriser shades on the CPU, where 4x costs about three times the frame.
    samples_ = samples < 0 ? (software_ ? 0 : 4) : samples;
}

void GlRenderer::SetShadows(ShadowMode mode) {
    const bool map = mode == ShadowMode::Map || (mode == ShadowMode::Auto && !software_);
    // Compiling programs is costly, so nothing happens when the loaded set already fits. Auto and
    // Map on a GPU, for example, lead to the same set.
    if (programs_ != nullptr && programs_->Shadowed() == map) {
        return;
    }
    // Programs and map are replaced together: DrawMeshes takes a null map as the sign to draw
    // blobs, which must agree with programs that sample no map.
    programs_ = std::make_unique<GlLitPrograms>(map);
    shadowMap_ = map ? std::make_unique<GlShadowMap>() : nullptr;
}

void GlRenderer::SetFramebufferSize(int width, int height) {
    framebufferWidth_ = width;
    framebufferHeight_ = height;
}

void GlRenderer::Render(const engine::DrawList& frame) {
    // Advanced before anything is drawn, as this number stamps the meshes used and is what
    // eviction compares with.
    ++frame_;
    screenSize_ = frame.screenSize;
    const int width = framebufferWidth_ > 0 ? framebufferWidth_ : static_cast<int>(screenSize_.x);
    const int height =
        framebufferHeight_ > 0 ? framebufferHeight_ : static_cast<int>(screenSize_.y);
    // A draw list without a usable size is laid out in framebuffer pixels, one unit to a pixel.
    if (screenSize_.x <= 0 || screenSize_.y <= 0) {
        screenSize_ = {static_cast<float>(width), static_cast<float>(height)};
    }
    const bool scene = frame.camera.present;
    if (scene) {
        CollectSurfaces(frame);
    }
    bool shadowMapDrawn = false;
    if (scene && shadowMap_ != nullptr) {
        shadowMapDrawn = shadowMap_->Draw(casters_, KeyLightDirection(), meshes_, frame_);
        if (!shadowMapDrawn) {
            // This also drops `shadowMap_`, so later frames do not try again until SetShadows asks
            // for the map. The surfaces already collected stay valid, as their program indexes do
            // not depend on shadows.
            SetShadows(ShadowMode::Blobs);  // the driver cannot make the map
        }
    }
    // The 3D pass goes through the multisampled target or the post-process pass when there
    // is one; the UI is drawn on the window after the resolve.
    usedMultisample_ = scene && multisample_.Bind(width, height, samples_);
    // Tried only when multisampling is off or refused, so at most one of the two targets is in
    // use.
    usedPostAntialiasing_ =
        scene && !usedMultisample_ && postAntialiasing_ && edgeAntialiasing_.Bind(width, height);
    if (!usedMultisample_ && !usedPostAntialiasing_) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    glViewport(0, 0, width, height);
    // The order of the test matters: StillLayerHolds fills the still and moving lists used below,
    // and is asked only when the post-process target is bound.
    if (usedPostAntialiasing_ && StillLayerHolds(frame, width, height)) {
        // The still part comes from the layer; only the moving part is drawn.
        if (!stillLayer_.Drawn()) {
            ClearScene(frame);
            // Shadows, transparent surfaces and overlays are left out here, or they would be fixed
            // into the layer and drawn again with the moving part.
            DrawMeshes(frame, still_, false);
            edgeAntialiasing_.Resolve(stillDraws_, frame.camera, frame_, stillLayer_.Framebuffer(),
                                      true);
            stillLayer_.MarkDrawn();
            // The resolve wrote to the layer's framebuffer, so the target is bound again for the
            // moving part.
            edgeAntialiasing_.Bind(width, height);
        }
        // The copy takes the place of ClearScene; clearing after it would wipe out the still part.
        stillLayer_.CopyTo(edgeAntialiasing_.Framebuffer());
        DrawMeshes(frame, moving_, true);
        edgeAntialiasing_.Resolve(movingDraws_, frame.camera, frame_);
    } else {
        ClearScene(frame);
        if (scene) {
            DrawMeshes(frame, opaque_, true);
        }
        if (usedMultisample_) {
            multisample_.ResolveToWindow();
        } else if (usedPostAntialiasing_) {
            edgeAntialiasing_.Resolve(opaqueDraws_, frame.camera, frame_);
        }
    }
    ui_.Draw(frame, screenSize_, frame_);
    // Eviction waits until the scene is drawn, so meshes used in this frame carry its stamp and
    // stay.
    meshes_.Evict(frame_, kMeshMaxAgeFrames);
    edgeAntialiasing_.Evict(frame_, kMeshMaxAgeFrames);
}

void GlRenderer::ClearScene(const engine::DrawList& frame) {
    const engine::Color clear =
        frame.camera.present ? frame.camera.clearColor : engine::Color{0.0f, 0.0f, 0.0f, 1.0f};
    glClearColor(clear.r, clear.g, clear.b, 1.0f);
    // glClear respects the depth mask, so with writes off the old depth would survive.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// Splits the opaque surfaces and their draws in two, then describes the still part to the layer:
// first the camera and size, then each still draw. Only after the last one can the layer tell
// whether it has kept still.
bool GlRenderer::StillLayerHolds(const engine::DrawList& frame, int width, int height) {
    // What casts no shadow (the table, the box, the lid) is the still part; its surfaces
    // keep the opaque pass's order.
    still_.clear();
    moving_.clear();
    stillDraws_.clear();
    movingDraws_.clear();
    for (const SurfaceDraw& surface : opaque_) {
        (surface.draw->castsShadow ? moving_ : still_).push_back(surface);
    }
    stillLayer_.Describe(frame.camera, width, height);
    for (const engine::MeshDraw* draw : opaqueDraws_) {
        if (draw->castsShadow) {
            movingDraws_.push_back(draw);
        } else {
            stillDraws_.push_back(draw);
            stillLayer_.Add(*draw);
        }
    }
    return stillLayer_.KeptStill();
}

void GlRenderer::CollectSurfaces(const engine::DrawList& frame) {
    opaque_.clear();
    transparent_.clear();
    overlay_.clear();
    casters_.clear();
    opaqueDraws_.clear();
    // Static, because surfaces keep a pointer to it after this function returns.
    static const engine::Material kDefaultMaterial;
    for (const engine::MeshDraw& draw : frame.meshes) {
        if (draw.mesh == nullptr || draw.mesh->indices.empty()) {
            continue;
        }
        if (draw.castsShadow) {
            casters_.push_back(&draw);
        }
        const Vec3 origin{draw.world[3]};
        // Measured to the object's origin, not to each submesh, so the submeshes of one object tie
        // and fall back on `order`.
        const float distance = glm::length(origin - frame.camera.position);
        const float size = glm::length(draw.mesh->bounds.Transformed(draw.world).Size());
        for (size_t i = 0; i < draw.mesh->SubmeshCount(); ++i) {
            const engine::Material* material = &kDefaultMaterial;
            if (draw.materials != nullptr && !draw.materials->empty()) {
                // Submeshes beyond the list reuse the last material: three submeshes with two
                // materials take 0, 1 and 1.
                material = &(*draw.materials)[std::min(i, draw.materials->size() - 1)];
            }
            const GlPicture* picture =
                material->texture.empty() ? nullptr : &pictures_.Get(material->texture);
            if (picture != nullptr && picture->texture == 0) {
                picture = nullptr;  // missing: plain colour
            }
            // The last field is the number of surfaces collected so far over the three lists,
            // which gives each a unique, rising `order`.
            const SurfaceDraw surface{
                GlLitPrograms::IndexFor(material->smoothness, picture != nullptr),
                picture,
                &draw,
                draw.mesh->SubmeshAt(i),
                material,
                distance,
                size,
                static_cast<uint32_t>(opaque_.size() + transparent_.size() + overlay_.size())};
            if (material->overlay) {
                overlay_.push_back(surface);
            } else if (material->transparent) {
                transparent_.push_back(surface);
            } else {
                // The submeshes of a draw come one after another, so comparing with the last entry
                // is enough to list each draw once.
                if (opaqueDraws_.empty() || opaqueDraws_.back() != &draw) {
                    opaqueDraws_.push_back(&draw);
                }
                opaque_.push_back(surface);
            }
        }
    }
    // Ties keep the draw list's order (`order`): a sort that allocates nothing, unlike
    // std::stable_sort.
    auto farFirst = [](const SurfaceDraw& a, const SurfaceDraw& b) {
        return a.distance != b.distance ? a.distance > b.distance : a.order < b.order;
    };
    std::sort(transparent_.begin(), transparent_.end(), farFirst);
    std::sort(overlay_.begin(), overlay_.end(), farFirst);
    // Small objects first: pieces lie on top of the big board, so drawing them before it
    // lets the depth test skip the board's hidden fragments (a software rasteriser is bound
    // by fragment work). Grouped by program, so each is bound once; an object's submeshes
    // keep their order, so pips come after the die they lie on.
    std::sort(opaque_.begin(), opaque_.end(), [](const SurfaceDraw& a, const SurfaceDraw& b) {
        if (a.program != b.program) {
            return a.program < b.program;
        }
        return a.size != b.size ? a.size < b.size : a.order < b.order;
    });
}

// Draws the given opaque surfaces and, with `pieceEffects`, the blob shadows, transparent surfaces
// and overlays over them. Blobs come after the opaque surfaces they darken and before what is
// blended on top.
void GlRenderer::DrawMeshes(const engine::DrawList& frame, const std::vector<SurfaceDraw>& opaque,
                            bool pieceEffects) {
    LitFrame lit;
    lit.viewProjection = frame.camera.projection * frame.camera.view;
    lit.cameraPosition = frame.camera.position;
    if (shadowMap_ != nullptr) {
        lit.lightMatrix = shadowMap_->LightMatrix();
        lit.shadowTexel = shadowMap_->Texel();
        // One and a half shadow map texels in world units, so the offset follows the map's
        // resolution.
        lit.shadowNormalOffset = shadowMap_->WorldTexel() * 1.5f;
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, shadowMap_->Texture());
        glActiveTexture(GL_TEXTURE0);
    }
    // A bound sampler overrides the texture's own settings on unit 0, which is how the cache's
    // clamped textures repeat here.
    glBindSampler(0, sceneSampler_);
    glEnable(GL_DEPTH_TEST);
    // Equal depth passes, so a later submesh lying exactly on an earlier one still shows.
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    const engine::Mat3 view{frame.camera.view};
    DrawSurfaces(opaque, lit, view);
    if (pieceEffects) {
        if (shadowMap_ == nullptr) {
            blobs_.Draw(casters_, KeyLightDirection(), lit.viewProjection);
            glEnable(GL_CULL_FACE);
        }
        glEnable(GL_BLEND);
        // Blended surfaces are tested against the scene's depth but do not write it, so they
        // cannot hide one another; their far-to-near order does the layering.
        glDepthMask(GL_FALSE);
        DrawSurfaces(transparent_, lit, view);
        DrawSurfaces(overlay_, lit, view);
        glDepthMask(GL_TRUE);
    }
    glDisable(GL_BLEND);
    glBindVertexArray(0);
    glDisable(GL_CULL_FACE);
    // Gives unit 0 back to the textures' own clamping for the passes that follow.
    glBindSampler(0, 0);
}

// Draws in list order and changes state only where neighbours differ: the program, then the
// object, then the material of each surface. This is why the opaque list is grouped by program.
void GlRenderer::DrawSurfaces(const std::vector<SurfaceDraw>& surfaces, const LitFrame& lit,
                              const engine::Mat3& view3) {
    const LitProgram* bound = nullptr;
    const engine::MeshDraw* current = nullptr;
    for (const SurfaceDraw& surface : surfaces) {
        const LitProgram& program = programs_->At(surface.program);
        if (bound != &program) {
            programs_->Bind(program, lit);
            bound = &program;
            // Uniforms belong to a program, so the object's matrices must be sent again even when
            // the same draw continues under the new one.
            current = nullptr;
        }
        if (surface.draw != current) {
            current = surface.draw;
            const GlMesh& gl = meshes_.Get(*current->mesh, frame_);
            glBindVertexArray(gl.vertexArray);
            glUniformMatrix4fv(program.world, 1, GL_FALSE, &current->world[0][0]);
            const engine::Mat3 world3{current->world};
            // The inverse transpose keeps normals upright under uneven scaling: stretching x by 2
            // scales the normal's x by 0.5. The world matrix must be invertible.
            const engine::Mat3 normalMatrix = glm::transpose(glm::inverse(world3));
            glUniformMatrix3fv(program.normalMatrix, 1, GL_FALSE, &normalMatrix[0][0]);
            // A mirroring view or object turns the winding round on screen.
            glFrontFace(glm::determinant(view3 * world3) < 0.0f ? GL_CW : GL_CCW);
        }
        const engine::Material& material = *surface.material;
        glUniform4fv(program.color, 1, &material.color[0]);
        // Sent for every surface, as a program keeps its last value and an overlay's pull would
        // otherwise carry over to the next surface.
        glUniform1f(program.depthPull, material.overlay ? material.overlayReach : 0.0f);
        glUniform1f(program.smoothness, material.smoothness);
        if (const GlPicture* picture = surface.picture) {
            glBindTexture(GL_TEXTURE_2D, picture->texture);
            // The rectangle goes as corner and size: u from 0.25 to 0.375 is sent as 0.25 and
            // 0.125.
            const engine::Vec4 rect{picture->uvMin, picture->uvMax - picture->uvMin};
            glUniform4fv(program.uvRect, 1, &rect[0]);
        }
        // An opaque surface with a see-through picture (pips) blends over what lies under it.
        const bool blendOpaque = !material.transparent && !material.overlay &&
                                 surface.picture != nullptr && surface.picture->hasAlpha;
        // Transparent and overlay surfaces are excluded because their pass already has blending
        // on, and the switch-off below would end it for the rest of the list.
        if (blendOpaque) {
            glEnable(GL_BLEND);
        }
        // With an index buffer bound, the last argument is a byte offset: first index 36 starts at
        // byte 144.
        glDrawElements(
            GL_TRIANGLES, static_cast<GLsizei>(surface.submesh.indexCount), GL_UNSIGNED_INT,
            reinterpret_cast<const void*>(surface.submesh.firstIndex * sizeof(uint32_t)));
        if (blendOpaque) {
            glDisable(GL_BLEND);
        }
    }
}

// Reads the framebuffer bound at the time of the call, at the size Render uses. Returns false when
// no size is known yet or the file cannot be written.
bool GlRenderer::WriteScreenshot(const std::string& path) const {
    const int width = framebufferWidth_ > 0 ? framebufferWidth_ : static_cast<int>(screenSize_.x);
    const int height =
        framebufferHeight_ > 0 ? framebufferHeight_ : static_cast<int>(screenSize_.y);
    if (width <= 0 || height <= 0) {
        return false;
    }
    std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL rows run bottom-up; PNG rows top-down. The window is opaque.
    std::vector<unsigned char> flipped(pixels.size());
    const size_t row = static_cast<size_t>(width) * 4;
    for (int y = 0; y < height; ++y) {
        // With a height of 3, output row 0 takes GL row 2, row 1 stays and row 2 takes row 0.
        std::copy_n(&pixels[static_cast<size_t>(height - 1 - y) * row], row,
                    &flipped[static_cast<size_t>(y) * row]);
    }
    for (size_t i = 3; i < flipped.size(); i += 4) {
        flipped[i] = 255;
    }
    return stbi_write_png(path.c_str(), width, height, 4, flipped.data(), static_cast<int>(row)) !=
           0;
}

}  // namespace bg::platform::desktop
