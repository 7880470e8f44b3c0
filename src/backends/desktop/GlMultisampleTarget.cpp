// Off-screen multisampling.
#include "backends/desktop/GlMultisampleTarget.h"

#include <algorithm>

#include "engine/Log.h"

namespace bg::platform::desktop {

// Gives the scene multisampled renderbuffers to draw into and blits the resolved colour to the
// window. Bind comes first in a frame, then the drawing, then ResolveToWindow, which relies on the
// size Bind stored. The buffers are kept between frames and remade only when the size or sample
// count changes; a failed attempt is remembered and not repeated.
GlMultisampleTarget::~GlMultisampleTarget() {
    Free();
}

// Zero names mark the target as absent: the next Bind builds it anew, and a second Free does
// nothing.
void GlMultisampleTarget::Free() {
    if (framebuffer_ != 0) {
        glDeleteFramebuffers(1, &framebuffer_);
        glDeleteRenderbuffers(1, &color_);
        glDeleteRenderbuffers(1, &depth_);
    }
    framebuffer_ = color_ = depth_ = 0;
}

bool GlMultisampleTarget::Bind(int width, int height, int samples) {
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // Clamped before the comparison below: a request for 8 where the driver offers 4 is stored as
    // 4 and matches next frame, instead of remaking the target each time.
    samples = std::min(samples, static_cast<int>(maxSamples));
    if (failed_ || samples <= 1 || width <= 0 || height <= 0) {
        return false;
    }
    if (framebuffer_ == 0 || width != width_ || height != height_ || samples != samples_) {
        Free();
        glGenFramebuffers(1, &framebuffer_);
        glGenRenderbuffers(1, &color_);
        glGenRenderbuffers(1, &depth_);
        glBindRenderbuffer(GL_RENDERBUFFER, color_);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
        glBindRenderbuffer(GL_RENDERBUFFER, depth_);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width,
                                         height);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            engine::Log::Error("multisampling is not available; drawing without it");
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            Free();
            failed_ = true;
            return false;
        }
        width_ = width;
        height_ = height;
        samples_ = samples;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    return true;
}

void GlMultisampleTarget::ResolveToWindow() {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // Resolving samples needs equal source and destination rectangles. Only colour is copied; the
    // scene's depth does not reach the window.
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace bg::platform::desktop
