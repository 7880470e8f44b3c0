// GlRenderer: draws a frame's draw list with OpenGL ES 3.0 (WebGL2 in the browser). The 3D
// pass draws opaque surfaces first (pictures with alpha, such as the dice pips, blended over
// what lies under them), then the shadows, then transparent surfaces back to front without
// depth writes, then overlays, seen through what lies within their reach in front of them
// and hidden by anything nearer; all lit by GlLitPrograms. Shadow-casting
// pieces get a filtered shadow map from the key light on a hardware GPU and soft blob
// shadows on a software rasteriser. Edges are smoothed by multisampling where the GPU has it
// and by a post-process pass along the meshes' edges (GlEdgeAntialiasing) otherwise; on
// that path the still part of the scene is drawn once and reused (GlStillLayer). The UI pass
// (GlUiPass) then draws over the scene. A frame in which nothing new appears allocates nothing.
#pragma once

#include <GLES3/gl3.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "backends/desktop/GlBlobShadows.h"
#include "backends/desktop/GlEdgeAntialiasing.h"
#include "backends/desktop/GlLitPrograms.h"
#include "backends/desktop/GlMeshCache.h"
#include "backends/desktop/GlMultisampleTarget.h"
#include "backends/desktop/GlPictureCache.h"
#include "backends/desktop/GlShadowMap.h"
#include "backends/desktop/GlStillLayer.h"
#include "backends/desktop/GlUiPass.h"
#include "backends/desktop/SystemGlyphs.h"
#include "engine/Renderer.h"

namespace bg::platform::desktop {

// How pieces cast shadows: a shadow map on a hardware GPU and blobs on a software
// rasteriser (Auto), or the one asked for.
enum class ShadowMode { Auto, Map, Blobs };

class GlRenderer : public engine::Renderer {
public:
    // `assetsDir` holds fonts/, pictures/ and (in the window) fallback/. Needs a current GL
    // context. `driverName` names the GL driver (empty: GL_RENDERER's; a browser hides it
    // there); a software rasteriser gets the cheaper defaults. `systemGlyphs`, when given,
    // draws what the fonts lack (the browser's own fonts).
    explicit GlRenderer(const std::filesystem::path& assetsDir, const std::string& driverName = "",
                        SystemGlyphs* systemGlyphs = nullptr);
    ~GlRenderer() override;

    void Render(const engine::DrawList& frame) override;

    // Framebuffer size in pixels (the draw list's screen size is used when this is unset).
    void SetFramebufferSize(int width, int height);
    // Samples per pixel of the 3D pass: 0 or 1 = none; -1 = 4 on a hardware driver and none
    // on a software rasteriser (which smooths edges with the post-process pass instead).
    void SetMultisampling(int samples);
    // Whether a 3D pass without multisampling is smoothed by the post-process pass (on by
    // default; off where the window smooths it itself, as a browser canvas does).
    void SetPostAntialiasing(bool on) { postAntialiasing_ = on; }
    void SetShadows(ShadowMode mode);
    // The sample count the last frame's 3D pass used (0 = none).
    int Multisampling() const {
        return multisample_.Samples() > 1 && usedMultisample_ ? multisample_.Samples() : 0;
    }
    // Whether the last frame's 3D pass went through the post-process anti-aliasing.
    bool PostAntialiased() const { return usedPostAntialiasing_; }
    // Whether shadows come from the shadow map (else blobs).
    bool ShadowMapped() const { return programs_ != nullptr && programs_->Shadowed(); }
    // Characters of the last frame's texts that no font had (drawn as the replacement sign).
    int MissingGlyphs() const { return ui_.MissingGlyphs(); }
    // Reads the frame just drawn (before the buffer swap) and writes it as a PNG.
    bool WriteScreenshot(const std::string& path) const;

    // Whether the GL driver rasterises in software (llvmpipe, softpipe, swrast, SwiftShader).
    static bool IsSoftwareRasteriser(const std::string& rendererName);

private:
    struct SurfaceDraw {
        int program;               // GlLitPrograms::IndexFor
        const GlPicture* picture;  // the material's texture, or null
        const engine::MeshDraw* draw;
        engine::Submesh submesh;
        const engine::Material* material;
        float distance;  // of the object's origin from the camera
        float size;      // the object's world bounding box diagonal
        uint32_t order;  // in the frame's draw list, submeshes in their order
    };
    static std::string GlDriverName();
    void CollectSurfaces(const engine::DrawList& frame);
    void ClearScene(const engine::DrawList& frame);
    // Splits the opaque surfaces into the still and the moving part; true when the still
    // part and the camera are as in the last frame.
    bool StillLayerHolds(const engine::DrawList& frame, int width, int height);
    // Draws `opaque` and, with `pieceEffects`, the shadows, transparent surfaces and overlays.
    void DrawMeshes(const engine::DrawList& frame, const std::vector<SurfaceDraw>& opaque,
                    bool pieceEffects);
    // `view3`: the camera's rotation, for the winding of mirrored objects.
    void DrawSurfaces(const std::vector<SurfaceDraw>& surfaces, const LitFrame& lit,
                      const engine::Mat3& view3);

    bool software_;
    std::unique_ptr<GlLitPrograms> programs_;
    GlMeshCache meshes_;
    GlPictureCache pictures_;
    GlUiPass ui_;
    GlBlobShadows blobs_;
    std::unique_ptr<GlShadowMap> shadowMap_;
    GlEdgeAntialiasing edgeAntialiasing_;
    GLuint sceneSampler_ = 0;
    // The frame's surfaces and shadow casters; kept to reuse their memory.
    std::vector<SurfaceDraw> opaque_;
    std::vector<SurfaceDraw> transparent_;
    std::vector<SurfaceDraw> overlay_;
    std::vector<const engine::MeshDraw*> casters_;
    std::vector<const engine::MeshDraw*> opaqueDraws_;
    std::vector<SurfaceDraw> still_;
    std::vector<SurfaceDraw> moving_;
    std::vector<const engine::MeshDraw*> stillDraws_;
    std::vector<const engine::MeshDraw*> movingDraws_;
    GlStillLayer stillLayer_;
    engine::Vec2 screenSize_{0.0f};
    int framebufferWidth_ = 0;
    int framebufferHeight_ = 0;
    uint64_t frame_ = 0;
    GlMultisampleTarget multisample_;
    int samples_ = 0;
    bool usedMultisample_ = false;
    bool postAntialiasing_ = true;
    bool usedPostAntialiasing_ = false;
};

}  // namespace bg::platform::desktop
