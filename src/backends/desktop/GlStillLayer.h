// GlStillLayer: for the post-process path (software rasterisers), the part of the scene that
// keeps still — the table, the box and its lid: what casts no shadow — drawn once into a
// colour and depth target and copied in at the start of each frame while it and the camera
// stay as they were. The frame then draws only the pieces, their shadows and the markers.
// While anything still moves (the orbiting menu camera, the opening lid) frames are drawn
// whole, as the layer would be out of date at once.
#pragma once

#include <GLES3/gl3.h>

#include <cstdint>
#include <vector>

#include "engine/DrawList.h"

namespace bg::platform::desktop {

class GlStillLayer {
public:
    GlStillLayer() = default;
    ~GlStillLayer();
    GlStillLayer(const GlStillLayer&) = delete;
    GlStillLayer& operator=(const GlStillLayer&) = delete;

    // Starts a frame's description of the still part: the camera and the target's size.
    void Describe(const engine::CameraView& camera, int width, int height);
    // Adds a still mesh draw to the description.
    void Add(const engine::MeshDraw& draw);
    // Ends the description. True when it equals the last frame's: the layer can be used
    // (drawing it first when it is not drawn yet).
    bool KeptStill();
    bool Drawn() const { return drawn_; }
    // The layer's target, to draw it into; made or remade at the described size.
    GLuint Framebuffer();
    void MarkDrawn() { drawn_ = true; }
    // Copies the layer's colour and depth into `framebuffer`.
    void CopyTo(GLuint framebuffer) const;

private:
    struct Part {
        const engine::Mesh* mesh;
        uint32_t revision;
        engine::Mat4 world;
        const std::vector<engine::Material>* materials;
        uint64_t looks;  // a digest of the materials' colours and pictures
    };
    static bool Same(const std::vector<Part>& a, const std::vector<Part>& b);
    void Free();

    std::vector<Part> parts_;      // the frame being described
    std::vector<Part> lastParts_;  // the last frame's
    engine::Mat4 view_{1.0f}, projection_{1.0f}, lastView_{0.0f}, lastProjection_{0.0f};
    engine::Color clear_{0.0f}, lastClear_{-1.0f};
    int width_ = 0, height_ = 0, lastWidth_ = 0, lastHeight_ = 0;
    bool drawn_ = false;
    GLuint framebuffer_ = 0, color_ = 0, depth_ = 0;
    int targetWidth_ = 0, targetHeight_ = 0;
};

}  // namespace bg::platform::desktop
