// WebApp: runs the engine in a browser page. Owns the WebGL2 context on the page's canvas,
// the renderer, audio through the browser's OpenAL (Web Audio), the localStorage
// preferences and the browser's system services, and drives the frame loop from
// requestAnimationFrame: follow the canvas's CSS size times the device pixel ratio, step
// the engine by the frame's duration (1/60 s every frame with a fixed step, optionally
// several such steps per browser frame), draw. A pause
// or the page's end is handled at once, as the page may get no further frame.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "backends/desktop/BackKeyFilter.h"
#include "backends/desktop/GlRenderer.h"
#include "backends/desktop/OpenAlAudioDevice.h"
#include "backends/shared/ScreenshotRequests.h"
#include "backends/web/BrowserGlyphs.h"
#include "backends/web/GatedRenderer.h"
#include "backends/web/WebEvents.h"
#include "backends/web/WebPreferenceStore.h"
#include "backends/web/WebSystemServices.h"
#include "engine/Engine.h"

namespace bg::platform::web {

struct WebOptions {
    std::string assetsDir = "/assets";
    bool fixedStep = false;  // every frame 1/60 s (tests)
    int stepsPerFrame = 1;   // game steps per browser frame; only the last is drawn (tests)
};

class WebApp {
public:
    // Needs a canvas with id "canvas" on the page. Throws std::runtime_error without WebGL2.
    explicit WebApp(WebOptions options);
    ~WebApp();
    WebApp(const WebApp&) = delete;
    WebApp& operator=(const WebApp&) = delete;

    engine::Engine& GetEngine() { return *engine_; }
    engine::Scene& GetScene() { return engine_->GetScene(); }
    // Characters of the last frame's texts that neither the game's fonts nor the browser's had.
    int MissingGlyphs() const { return renderer_->MissingGlyphs(); }
    // Writes the next drawn frame as a PNG into the page's memory file system.
    void RequestScreenshot(std::string path, std::function<void(bool ok)> done);

    // Loads the scene and starts the page's frame loop; returns at once.
    void Start();

private:
    static void Frame(void* self);
    void Step(float dt);
    void FollowCanvasSize();

    WebOptions options_;
    WebEvents events_;
    desktop::BackKeyFilter backKeys_;
    int context_ = 0;
    BrowserGlyphs pageFonts_;
    std::unique_ptr<desktop::GlRenderer> renderer_;
    std::unique_ptr<GatedRenderer> gate_;
    desktop::OpenAlAudioDevice audio_;
    WebPreferenceStore preferences_;
    WebSystemServices system_;
    std::unique_ptr<engine::Engine> engine_;
    double lastFrameMs_ = 0.0;
    int width_ = 0;
    int height_ = 0;
    double pixelRatio_ = 1.0;
    bool quit_ = false;
    ScreenshotRequests screenshots_;
};

}  // namespace bg::platform::web
