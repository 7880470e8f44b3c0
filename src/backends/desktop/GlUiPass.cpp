// The UI pass.
#include "backends/desktop/GlUiPass.h"

#include <algorithm>
#include <cmath>

namespace bg::platform::desktop {

namespace {

using engine::Vec2;

// Turns pixels with y down into clip space with y up. On an 800 by 600 screen (0, 0) becomes (-1,
// 1), (400, 300) becomes (0, 0) and (800, 600) becomes (1, -1).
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

// With uAlphaOnly the texture's red channel is coverage that scales the vertex alpha, and the
// colour comes from the vertex alone. Otherwise texel and vertex colour are multiplied.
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

// Layouts of labels not drawn for this many frames are dropped.
constexpr uint64_t kTextMaxAgeFrames = 300;

}  // namespace

GlUiPass::GlUiPass(const FontSources& fonts, GlPictureCache& pictures)
    : pictures_(pictures),
      fonts_(fonts),
      texts_(fonts_),
      shader_(kUiVertex, kUiFragment),
      screenSizeUniform_(shader_.Uniform("uScreenSize")),
      textureUniform_(shader_.Uniform("uTexture")),
      alphaOnlyUniform_(shader_.Uniform("uAlphaOnly")) {
    // One white texel lets plain rectangles and carets use the same shader and batching as
    // pictures: white times the vertex colour is the vertex colour.
    const unsigned char white[4] = {255, 255, 255, 255};
    glGenTextures(1, &whiteTexture_);
    glBindTexture(GL_TEXTURE_2D, whiteTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    // The default minifying filter expects mipmaps; without this line the texture would be
    // incomplete and sample as black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    glGenVertexArrays(1, &vertexArray_);
    glGenBuffers(1, &vertexBuffer_);
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    // The offsets below must match UiVertex: position at float 0, texture coordinates at float 2,
    // colour at float 4. QueueQuad fills the vertices in the same order.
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

GlUiPass::~GlUiPass() {
    glDeleteTextures(1, &whiteTexture_);
    glDeleteBuffers(1, &vertexBuffer_);
    glDeleteVertexArrays(1, &vertexArray_);
}

void GlUiPass::Draw(const engine::DrawList& frame, Vec2 screenSize, uint64_t frameNumber) {
    // Reset before the early return, so a frame without UI reports 0 and not the previous frame's
    // count.
    missingGlyphs_ = 0;
    if (frame.ui.empty()) {
        return;
    }
    fonts_.BeginFrame();
    // Without a depth test the order of the list decides what covers what; later draws blend over
    // earlier ones.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    shader_.Use();
    glUniform2f(screenSizeUniform_, screenSize.x, screenSize.y);
    // The sampler reads unit 0, the unit to which Flush binds each batch's texture.
    glUniform1i(textureUniform_, 0);
    for (const engine::UiDraw& draw : frame.ui) {
        if (draw.kind == engine::UiDraw::Kind::Image) {
            DrawImage(draw);
        } else {
            DrawLabel(draw, frameNumber);
        }
    }
    // QueueQuad flushes only when the texture or mode changes, so the last batch is still waiting
    // here. It has to go out while blending is on.
    Flush();
    glDisable(GL_BLEND);
    texts_.Evict(frameNumber, kTextMaxAgeFrames);
}

void GlUiPass::DrawImage(const engine::UiDraw& draw) {
    auto toScreen = [&draw](Vec2 p) { return Vec2(draw.toScreen * engine::Vec3(p, 1.0f)); };
    // Corners from the rectangle's top-left (local y up), clockwise on screen.
    const Vec2 corners[4] = {
        toScreen({draw.rectMin.x, draw.rectMax.y}), toScreen({draw.rectMax.x, draw.rectMax.y}),
        toScreen({draw.rectMax.x, draw.rectMin.y}), toScreen({draw.rectMin.x, draw.rectMin.y})};
    // A draw without a picture, or whose picture has no texture, becomes a rectangle in its plain
    // colour.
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

// Lays the text out in screen pixels, then takes each corner back through local units and the
// node's matrix, so glyphs keep their pixel size while following its rotation and position.
void GlUiPass::DrawLabel(const engine::UiDraw& draw, uint64_t frameNumber) {
    const bool caret = draw.caret != engine::Caret::None;
    if (draw.text == nullptr || (draw.text->empty() && !caret) || draw.fontPixels < 1.0f) {
        return;
    }
    // Pixels per local unit of this node (its scale and the canvas scale together).
    const float scale = glm::length(Vec2(draw.toScreen[0]));
    // A node scaled to almost nothing has no visible text, and the division below needs a scale
    // above zero.
    if (scale <= 1e-6f) {
        return;
    }
    // The size is rounded to a whole pixel from 4 to 256, so 15.6 gives 16. The minimum is rounded
    // up, so 10.2 gives 11, and is capped at the size itself; since that is at least 4, the second
    // clamp's bounds stay in order.
    const int pixelSize = std::clamp(static_cast<int>(std::lround(draw.fontPixels)), 4, 256);
    const int minPixelSize =
        std::clamp(static_cast<int>(std::ceil(draw.minFontPixels)), 4, pixelSize);
    const float localPerPixel = 1.0f / scale;
    const float rectWidth = (draw.rectMax.x - draw.rectMin.x) * scale;
    const float rectHeight = (draw.rectMax.y - draw.rectMin.y) * scale;
    const TextBlock& block = texts_.Get(draw.node, *draw.text, pixelSize, minPixelSize,
                                        Vec2(rectWidth, rectHeight), frameNumber);
    float top = 0;  // pixels below the rectangle's top edge
    switch (draw.alignment.vertical) {
        case engine::VerticalAlignment::Top:
            break;
        case engine::VerticalAlignment::Middle:
            // With a rectangle 40 pixels high, a block of 30 starts 5 below the top edge. A block
            // of 50 starts at -5 and sticks out equally above and below.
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
        // Counted before the drawable test, so a replacement glyph counts even if nothing is drawn
        // for it.
        missingGlyphs_ += glyph.replacement ? 1 : 0;
        if (!glyph.drawable) {
            continue;
        }
        // Each line is aligned by its own width, so the lines of a centred label are centred one
        // by one.
        const float lineWidth = block.lineWidths[static_cast<size_t>(placed.line)];
        float left = 0;
        if (draw.alignment.horizontal == engine::HorizontalAlignment::Center) {
            left = (rectWidth - lineWidth) * 0.5f;
        } else if (draw.alignment.horizontal == engine::HorizontalAlignment::Right) {
            left = rectWidth - lineWidth;
        }
        const float x0 = left + placed.x + glyph.x0;
        const float x1 = left + placed.x + glyph.x1;
        const float y0 = top + placed.baseline + glyph.y0;
        const float y1 = top + placed.baseline + glyph.y1;
        const Vec2 corners[4] = {toScreen(x0, y0), toScreen(x1, y0), toScreen(x1, y1),
                                 toScreen(x0, y1)};
        if (glyph.colour) {
            // A picture keeps its colours; only the label's transparency applies.
            QueueQuad(fonts_.ColourTexture(), false, corners, glyph.uvMin, glyph.uvMax,
                      engine::Color{1.0f, 1.0f, 1.0f, draw.color.a});
        } else {
            QueueQuad(fonts_.Texture(), true, corners, glyph.uvMin, glyph.uvMax, draw.color);
        }
    }
    // An empty text gets this far when it has a caret, but the bar still needs a line in the block
    // to stand on.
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
        // The bar is 7% of the font size, at least one pixel: size 32 gives 2.24, rounded to 2,
        // and size 10 gives 0.7, rounded to 1.
        const float width = std::max(1.0f, std::round(static_cast<float>(pixelSize) * 0.07f));
        x += after ? lineWidth + width : -2.0f * width;
        const float y0 = top + metrics.lineHeight * static_cast<float>(line);
        const float y1 = y0 + metrics.ascent + metrics.descent;
        const Vec2 corners[4] = {toScreen(x, y0), toScreen(x + width, y0), toScreen(x + width, y1),
                                 toScreen(x, y1)};
        QueueQuad(whiteTexture_, false, corners, Vec2(0.0f), Vec2(1.0f), draw.color);
    }
}

void GlUiPass::QueueQuad(GLuint texture, bool alphaOnly, const Vec2 (&corners)[4], Vec2 uvMin,
                         Vec2 uvMax, engine::Color color) {
    // The waiting vertices belong to the old texture and mode, so they are drawn before those
    // fields are overwritten. Colour is stored per vertex and does not split a batch.
    if (!vertices_.empty() && (texture != batchTexture_ || alphaOnly != batchAlphaOnly_)) {
        Flush();
    }
    batchTexture_ = texture;
    batchAlphaOnly_ = alphaOnly;
    const Vec2 uvs[4] = {
        {uvMin.x, uvMin.y}, {uvMax.x, uvMin.y}, {uvMax.x, uvMax.y}, {uvMin.x, uvMax.y}};
    // Two triangles share the diagonal from corner 0 to corner 2; there is no index buffer, so
    // each quad takes six vertices.
    for (int i : {0, 1, 2, 0, 2, 3}) {
        vertices_.push_back(
            {corners[i].x, corners[i].y, uvs[i].x, uvs[i].y, color.r, color.g, color.b, color.a});
    }
}

// Relies on Draw having bound the shader and set the screen size and blending; only the mode and
// texture change per batch.
void GlUiPass::Flush() {
    if (vertices_.empty()) {
        return;
    }
    glUniform1i(alphaOnlyUniform_, batchAlphaOnly_ ? 1 : 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, batchTexture_);
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    // The whole store is replaced for each batch, so the data of an earlier draw call is not
    // overwritten while the GPU may still read it.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(UiVertex)),
                 vertices_.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
    glBindVertexArray(0);
    // Empty vertices tell QueueQuad that no batch is waiting; clearing keeps the memory for the
    // next one.
    vertices_.clear();
}

}  // namespace bg::platform::desktop
