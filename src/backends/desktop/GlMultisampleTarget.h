// GlMultisampleTarget: an off-screen multisampled colour and depth target the 3D pass draws
// into, resolved into the window's framebuffer afterwards. Keeping multisampling off the
// window lets the renderer choose the sample count after it knows the GL driver (a
// software rasteriser pays about three times the frame cost for 4x).
#pragma once

#include <GLES3/gl3.h>

namespace bg::platform::desktop {

class GlMultisampleTarget {
public:
    GlMultisampleTarget() = default;
    ~GlMultisampleTarget();
    GlMultisampleTarget(const GlMultisampleTarget&) = delete;
    GlMultisampleTarget& operator=(const GlMultisampleTarget&) = delete;

    // Binds the target for drawing at `width` x `height` with `samples` samples (clamped to
    // what the driver offers), making or remaking it when needed. False when the driver
    // cannot make it; then nothing is bound and the caller draws to the window directly.
    bool Bind(int width, int height, int samples);
    // Resolves into the window's framebuffer and leaves that bound.
    void ResolveToWindow();
    int Samples() const { return samples_; }

private:
    void Free();

    GLuint framebuffer_ = 0;
    GLuint color_ = 0;
    GLuint depth_ = 0;
    int width_ = 0;
    int height_ = 0;
    int samples_ = 0;
    bool failed_ = false;
};

}  // namespace bg::platform::desktop
