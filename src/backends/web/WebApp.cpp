#include "backends/web/WebApp.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "engine/Log.h"

namespace bg::platform::web {

namespace {

constexpr const char* kCanvas = "#canvas";
constexpr float kFixedFrameSeconds = 1.0f / 60.0f;
// A longer frame (the tab was in the background, a stall) is stepped as this long.
constexpr float kMaxFrameSeconds = 0.1f;

// Tells the page (and tests) that a frame was drawn: the first one ends the loading screen.
// clang-format off
EM_JS(void, ReportFrameDrawn, (), {
    if (!window.backgammonFirstFrameAt) {
        window.backgammonFirstFrameAt = performance.now();
        document.body.classList.add("running");
    }
    window.backgammonFrames = (window.backgammonFrames || 0) + 1;
});

// The GPU's name, which WebGL hides behind a generic one unless the browser tells it through
// WEBGL_debug_renderer_info (a software rasteriser such as SwiftShader gets cheaper defaults).
EM_JS(char*, UnmaskedRendererName, (), {
    var ext = GLctx.getExtension("WEBGL_debug_renderer_info");
    var name = ext ? GLctx.getParameter(ext.UNMASKED_RENDERER_WEBGL) : GLctx.getParameter(GLctx.RENDERER);
    return allocateUTF8(name || "");
});
// clang-format on

std::string DriverName() {
    char* name = UnmaskedRendererName();
    std::string text = name;
    std::free(name);
    return text;
}

}  // namespace

WebApp::WebApp(WebOptions options)
    : options_(std::move(options)),
      events_(kCanvas),
      backKeys_(events_),
      preferences_("backgammon.preferences") {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    // The renderer smooths edges itself (multisampling on a GPU, its post-process pass on a
    // software rasteriser), so the canvas takes the finished frame as it is.
    attributes.antialias = EM_FALSE;
    attributes.depth = EM_TRUE;
    attributes.alpha = EM_FALSE;
    attributes.preserveDrawingBuffer = EM_TRUE;  // screenshots read the last frame
    context_ = emscripten_webgl_create_context(kCanvas, &attributes);
    if (context_ <= 0) {
        throw std::runtime_error("this browser offers no WebGL 2");
    }
    emscripten_webgl_make_context_current(context_);
    FollowCanvasSize();
    renderer_ =
        std::make_unique<desktop::GlRenderer>(options_.assetsDir, DriverName(), &pageFonts_);
    renderer_->SetMultisampling(-1);
    renderer_->SetFramebufferSize(width_, height_);
    gate_ = std::make_unique<GatedRenderer>(*renderer_);
    engine_ = std::make_unique<engine::Engine>(
        engine::Platform{backKeys_, *gate_, audio_, preferences_, system_});
    backKeys_.SetScene(&engine_->GetScene());
    engine_->SetScreenSize(width_, height_, static_cast<float>(pixelRatio_));
    events_.onLifecycle = [this] { Step(0.0f); };
}

WebApp::~WebApp() {
    engine_.reset();
    preferences_.Save();
}

void WebApp::FollowCanvasSize() {
    double cssWidth = 0.0;
    double cssHeight = 0.0;
    emscripten_get_element_css_size(kCanvas, &cssWidth, &cssHeight);
    const double ratio = emscripten_get_device_pixel_ratio();
    const int width = std::max(1, static_cast<int>(std::lround(cssWidth * ratio)));
    const int height = std::max(1, static_cast<int>(std::lround(cssHeight * ratio)));
    const double pixelRatio = cssWidth > 0.0 ? width / cssWidth : ratio;
    events_.SetPixelRatio(pixelRatio);
    if (width == width_ && height == height_ && pixelRatio == pixelRatio_) {
        return;
    }
    width_ = width;
    height_ = height;
    pixelRatio_ = pixelRatio;
    emscripten_set_canvas_element_size(kCanvas, width_, height_);
    if (renderer_) {
        renderer_->SetFramebufferSize(width_, height_);
        engine_->SetScreenSize(width_, height_, static_cast<float>(pixelRatio_));
    }
}

void WebApp::RequestScreenshot(std::string path, std::function<void(bool ok)> done) {
    screenshots_.Add(std::move(path), std::move(done));
}

void WebApp::Step(float dt) {
    if (quit_) {
        return;
    }
    engine_->RunFrame(dt);
    events_.FollowFocus(engine_->GetScene());
    screenshots_.WriteAll(
        [this](const std::string& path) { return renderer_->WriteScreenshot(path); });
    if (engine_->QuitRequested()) {
        quit_ = true;
        preferences_.Save();
        emscripten_cancel_main_loop();
    }
}

void WebApp::Frame(void* self) {
    auto& app = *static_cast<WebApp*>(self);
    const double now = emscripten_get_now();
    float dt = static_cast<float>((now - app.lastFrameMs_) / 1000.0);
    app.lastFrameMs_ = now;
    if (app.options_.fixedStep) {
        dt = kFixedFrameSeconds;
    }
    app.FollowCanvasSize();
    const int steps = app.options_.fixedStep ? std::clamp(app.options_.stepsPerFrame, 1, 64) : 1;
    for (int step = 1; step <= steps; ++step) {
        app.gate_->SetOpen(step == steps);
        app.Step(std::clamp(dt, 0.0f, kMaxFrameSeconds));
    }
    ReportFrameDrawn();
}

void WebApp::Start() {
    engine_->Load();
    lastFrameMs_ = emscripten_get_now();
    engine::Log::Info("the game runs in the browser");
    emscripten_set_main_loop_arg(&WebApp::Frame, this, 0, EM_FALSE);
}

}  // namespace bg::platform::web
