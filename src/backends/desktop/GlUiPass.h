// GlUiPass: draws a frame's UI over the scene: pictures, plain rectangles and text, in the
// draw list's order, through each node's `toScreen` matrix (so scaled and rotated plates draw
// right), batched per texture. Text layouts are kept between frames (TextBlockCache) and the
// vertex buffer is reused, so a frame whose texts did not change allocates nothing.
#pragma once

#include <GLES3/gl3.h>

#include <filesystem>
#include <vector>

#include "backends/desktop/FontAtlas.h"
#include "backends/desktop/GlPictureCache.h"
#include "backends/desktop/GlShader.h"
#include "backends/desktop/TextBlockCache.h"
#include "engine/DrawList.h"

namespace bg::platform::desktop {

class GlUiPass {
public:
    // The glyphs come from `fonts`, pictures from `pictures`.
    GlUiPass(const FontSources& fonts, GlPictureCache& pictures);
    ~GlUiPass();
    GlUiPass(const GlUiPass&) = delete;
    GlUiPass& operator=(const GlUiPass&) = delete;

    // Draws `frame.ui` on the bound framebuffer of `screenSize` pixels.
    void Draw(const engine::DrawList& frame, engine::Vec2 screenSize, uint64_t frameNumber);
    // Characters of the last frame's texts that no font had: drawn as the replacement sign.
    int MissingGlyphs() const { return missingGlyphs_; }

private:
    struct UiVertex {
        float x, y, u, v, r, g, b, a;
    };
    void DrawImage(const engine::UiDraw& draw);
    void DrawLabel(const engine::UiDraw& draw, uint64_t frameNumber);
    // Queues a quad; flushes first when the texture or sampling mode changes.
    void QueueQuad(GLuint texture, bool alphaOnly, const engine::Vec2 (&corners)[4],
                   engine::Vec2 uvMin, engine::Vec2 uvMax, engine::Color color);
    void Flush();

    GlPictureCache& pictures_;
    FontAtlas fonts_;
    TextBlockCache texts_;
    GlShader shader_;
    GLint screenSizeUniform_, textureUniform_, alphaOnlyUniform_;
    GLuint whiteTexture_ = 0;
    GLuint vertexArray_ = 0;
    GLuint vertexBuffer_ = 0;
    std::vector<UiVertex> vertices_;
    GLuint batchTexture_ = 0;
    bool batchAlphaOnly_ = false;
    int missingGlyphs_ = 0;
};

}  // namespace bg::platform::desktop
