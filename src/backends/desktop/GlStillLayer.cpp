// The still layer.
#include "backends/desktop/GlStillLayer.h"

#include <cstring>
#include <functional>
#include <string>

namespace bg::platform::desktop {

namespace {

// Folds the materials into one number by xor and multiply, in order, so swapping two materials
// changes it. It lets a material edited in place be noticed although the vector's address stays
// the same. A new material field that affects the drawn picture must be mixed in here too, or the
// layer would keep its old look.
uint64_t Digest(const std::vector<engine::Material>& materials) {
    uint64_t digest = 1469598103934665603ull;
    auto mix = [&digest](uint64_t value) { digest = (digest ^ value) * 1099511628211ull; };
    for (const engine::Material& material : materials) {
        uint32_t bits[4];
        // The colour's bit patterns are mixed, not rounded values, so even the smallest change of
        // a component counts.
        std::memcpy(bits, &material.color[0], sizeof(bits));
        for (uint32_t b : bits) {
            mix(b);
        }
        mix(std::hash<std::string>{}(material.texture));
        // Both flags share one value: 1 for transparent, 2 for overlay, 3 for both.
        mix((material.transparent ? 1u : 0u) | (material.overlay ? 2u : 0u));
        uint32_t smoothness = 0;
        std::memcpy(&smoothness, &material.smoothness, sizeof(smoothness));
        mix(smoothness);
    }
    return digest;
}

}  // namespace

GlStillLayer::~GlStillLayer() {
    Free();
}

void GlStillLayer::Free() {
    // The three objects are made together, so the framebuffer's name alone tells whether there is
    // anything to delete.
    if (framebuffer_ != 0) {
        glDeleteFramebuffers(1, &framebuffer_);
        glDeleteRenderbuffers(1, &color_);
        glDeleteRenderbuffers(1, &depth_);
    }
    framebuffer_ = color_ = depth_ = 0;
}

void GlStillLayer::Describe(const engine::CameraView& camera, int width, int height) {
    parts_.clear();
    view_ = camera.view;
    projection_ = camera.projection;
    clear_ = camera.clearColor;
    width_ = width;
    height_ = height;
}

void GlStillLayer::Add(const engine::MeshDraw& draw) {
    // The revision, matrix and digest are stored by value, so next frame's comparison sees changes
    // made behind the same mesh or materials pointer. The stored pointers are only compared later,
    // not followed.
    parts_.push_back({draw.mesh, draw.mesh->revision, draw.world, draw.materials,
                      draw.materials != nullptr ? Digest(*draw.materials) : 0});
}

bool GlStillLayer::Same(const std::vector<Part>& a, const std::vector<Part>& b) {
    if (a.size() != b.size()) {
        return false;
    }
    // Parts are compared position by position, so the same draws added in another order count as a
    // change.
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].mesh != b[i].mesh || a[i].revision != b[i].revision || a[i].world != b[i].world ||
            a[i].materials != b[i].materials || a[i].looks != b[i].looks) {
            return false;
        }
    }
    return true;
}

// Call this once per frame, after Describe and every Add: it also turns this frame's description
// into the one the next frame is compared with.
bool GlStillLayer::KeptStill() {
    const bool still = width_ == lastWidth_ && height_ == lastHeight_ && view_ == lastView_ &&
                       projection_ == lastProjection_ && clear_ == lastClear_ &&
                       Same(parts_, lastParts_);
    if (!still) {
        // The layer's pixels show an older scene or camera, so they must be drawn again before the
        // next use.
        drawn_ = false;
    }
    parts_.swap(lastParts_);  // both keep their memory
    lastView_ = view_;
    lastProjection_ = projection_;
    lastClear_ = clear_;
    lastWidth_ = width_;
    lastHeight_ = height_;
    return still;
}

GLuint GlStillLayer::Framebuffer() {
    // A new size has already made KeptStill clear the drawn flag, so fresh storage is not taken
    // for a finished layer. Only the remaking branch leaves the framebuffer bound; a caller has to
    // bind the returned name itself.
    if (framebuffer_ == 0 || targetWidth_ != width_ || targetHeight_ != height_) {
        Free();
        glGenRenderbuffers(1, &color_);
        glBindRenderbuffer(GL_RENDERBUFFER, color_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width_, height_);
        glGenRenderbuffers(1, &depth_);
        glBindRenderbuffer(GL_RENDERBUFFER, depth_);
        // The format of the post-process pass's depth, so depth copies between the two.
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width_, height_);
        glGenFramebuffers(1, &framebuffer_);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
        targetWidth_ = width_;
        targetHeight_ = height_;
    }
    return framebuffer_;
}

void GlStillLayer::CopyTo(GLuint framebuffer) const {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
    // Source and destination rectangles are equal, so pixels copy one to one. A blit that includes
    // depth must use GL_NEAREST.
    glBlitFramebuffer(0, 0, targetWidth_, targetHeight_, 0, 0, targetWidth_, targetHeight_,
                      GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT, GL_NEAREST);
    // The destination is bound for reading and drawing again, so the rest of the frame draws on
    // top of the copy.
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
}

}  // namespace bg::platform::desktop
