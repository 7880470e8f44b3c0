// GlRenderer: draws a frame's draw list with OpenGL ES 3.0. The 3D pass draws opaque
// surfaces first, then transparent ones back to front without depth writes, all with one
// lighting model (a directional light, a sky/ground ambient and a specular highlight whose
// strength follows the material's smoothness); matte materials, which have no highlight,
// are lit per vertex by a cheaper program with the same result on flat faces. The UI pass then
// draws pictures, plain rectangles and text in the list's order over the scene, batched per
// texture.
#pragma once

#include <GLES3/gl3.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/Renderer.h"
#include "platform/desktop/FontAtlas.h"
#include "platform/desktop/GlMeshCache.h"
#include "platform/desktop/GlMultisampleTarget.h"
#include "platform/desktop/GlPictureCache.h"
#include "platform/desktop/GlShader.h"

namespace bg::platform::desktop {

class GlRenderer : public engine::Renderer {
public:
    // `assetsDir` holds fonts/ and pictures/. Needs a current GL context.
    explicit GlRenderer(const std::filesystem::path& assetsDir);
    ~GlRenderer() override;

    void Render(const engine::DrawList& frame) override;

    // Framebuffer size in pixels (the draw list's screen size is used when this is unset).
    void SetFramebufferSize(int width, int height);
    // Samples per pixel of the 3D pass: 0 or 1 = none; -1 = 4 on a hardware driver and none
    // on a software rasteriser.
    void SetMultisampling(int samples);
    // The sample count the last frame's 3D pass used (0 = none).
    int Multisampling() const {
        return multisample_.Samples() > 1 && usedMultisample_ ? multisample_.Samples() : 0;
    }
    // Reads the frame just drawn (before the buffer swap) and writes it as a PNG.
    bool WriteScreenshot(const std::string& path) const;

private:
    struct UiVertex {
        float x, y, u, v, r, g, b, a;
    };
    void DrawMeshes(const engine::DrawList& frame);
    void DrawUi(const engine::DrawList& frame);
    void DrawImage(const engine::UiDraw& draw);
    void DrawLabel(const engine::UiDraw& draw);
    // Queues a quad; flushes first when the texture or sampling mode changes.
    void QueueQuad(GLuint texture, bool alphaOnly, const engine::Vec2 (&corners)[4],
                   engine::Vec2 uvMin, engine::Vec2 uvMax, engine::Color color);
    void FlushUi();

    struct LitProgram;
    std::array<std::unique_ptr<LitProgram>, 4> programs_;
    GlShader uiShader_;
    GlMeshCache meshes_;
    GlPictureCache pictures_;
    FontAtlas fonts_;
    GLuint whiteTexture_ = 0;
    GLuint uiVertexArray_ = 0;
    GLuint uiVertexBuffer_ = 0;
    std::vector<UiVertex> uiVertices_;
    GLuint batchTexture_ = 0;
    bool batchAlphaOnly_ = false;
    engine::Vec2 screenSize_{0.0f};
    int framebufferWidth_ = 0;
    int framebufferHeight_ = 0;
    uint64_t frame_ = 0;
    GlMultisampleTarget multisample_;
    int samples_ = 0;
    bool usedMultisample_ = false;
};

}  // namespace bg::platform::desktop
