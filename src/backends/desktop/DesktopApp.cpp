// The desktop frame loop.
#include "backends/desktop/DesktopApp.h"

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <stdexcept>

#include "backends/shared/FileSaveStore.h"
#include "engine/Log.h"

#ifndef BG_BUILD_ASSETS_DIR
// Used when the build defines no folder; being relative, it is looked up from the working
// directory.
#define BG_BUILD_ASSETS_DIR "assets"
#endif

namespace bg::platform::desktop {

namespace {

// Serves both as the fixed step and as the shortest frame time that Run paces itself to.
constexpr float kFixedFrameSeconds = 1.0f / 60.0f;
// A frame longer than this (a stall, a debugger stop) is stepped as this long so that
// animations do not jump.
constexpr float kMaxFrameSeconds = 0.1f;
// Longest wait for window events between frames while the app is in the background.
constexpr double kPausedFrameSeconds = 0.1;

WindowOptions ToWindowOptions(const DesktopOptions& options, const std::string& appName) {
    WindowOptions window;
    window.width = options.width;
    window.height = options.height;
    window.fullscreen = options.fullscreen;
    window.visible = !options.hidden;
    window.title = appName;
    return window;
}

// Builds the name from local time, to the second. The text is 30 characters long (11 for the
// prefix, 15 for date and time, 4 for the extension), so it fits the buffer with its terminator.
std::string TimestampedScreenshotName() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char name[64];
    std::strftime(name, sizeof(name), "screenshot-%Y%m%d-%H%M%S.png", &local);
    return name;
}

}  // namespace

std::string DesktopApp::AssetsDir(const DesktopOptions& options) {
    if (!options.assetsDir.empty()) {
        return options.assetsDir;
    }
    // A variable that is set but empty counts as unset.
    if (const char* env = std::getenv("BG_ASSETS_DIR"); env != nullptr && *env != '\0') {
        return env;
    }
    // An installed game: <prefix>/bin/<program> beside <prefix>/share/backgammon.
    std::error_code error;
    // The link leads to the running program itself, so the result depends neither on the working
    // directory nor on how the program was started. A program at /usr/bin/game gives /usr after
    // two parent steps, then /usr/share/backgammon. The error argument keeps a failed read from
    // throwing.
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        const std::filesystem::path installed =
            exe.parent_path().parent_path() / "share" / "backgammon";
        // The fonts folder marks a real installation; without it the search falls through to the
        // build's folder.
        if (std::filesystem::is_directory(installed / "fonts", error)) {
            return installed.string();
        }
    }
    return BG_BUILD_ASSETS_DIR;
}

std::string DesktopApp::PreferencesPath(const DesktopOptions& options, const std::string& appName) {
    // The profile name was checked to be a plain word, so it cannot leave the folder.
    return FilePreferenceStore::DefaultPath(
        options.profile.empty() ? appName : appName + "-" + options.profile);
}

// Uses the same suffix as PreferencesPath, so a profile keeps its saves apart as well as its
// preferences: app "backgammon" with profile "two" gives "backgammon-two".
std::string DesktopApp::StateFolder(const DesktopOptions& options, const std::string& appName) {
    return FileSaveStore::DefaultFolder(options.profile.empty() ? appName
                                                                : appName + "-" + options.profile);
}

// Members are built in the order the class declares them, so the clock is read before the window
// opens and the window exists before the filter that reads from it. The renderer waits for the
// body because it needs the window's GL context to be current, and the engine comes last because
// it is given all the other services.
DesktopApp::DesktopApp(const DesktopOptions& options, const std::string& appName)
    : options_(options),
      created_(std::chrono::steady_clock::now()),
      window_(ToWindowOptions(options, appName)),
      events_(window_) {
    const std::string assets = AssetsDir(options);
    // Whichever source named the folder, it must hold fonts/. Throwing here skips the destructor
    // body, which relies on preferences_ being set; the members already built are still destroyed.
    if (!std::filesystem::is_directory(std::filesystem::path(assets) / "fonts")) {
        throw std::runtime_error("assets not found in '" + assets +
                                 "' (set BG_ASSETS_DIR or --assets)");
    }
    renderer_ = std::make_unique<GlRenderer>(assets);
    renderer_->SetMultisampling(options.msaa);
    renderer_->SetPostAntialiasing(options.fxaa);
    // A negative value means that no choice was made and leaves the renderer to its own default.
    if (options.shadowMap >= 0) {
        renderer_->SetShadows(options.shadowMap == 1 ? ShadowMode::Map : ShadowMode::Blobs);
    }
    renderer_->SetFramebufferSize(window_.FramebufferWidth(), window_.FramebufferHeight());
    preferences_ = std::make_unique<FilePreferenceStore>(PreferencesPath(options, appName));
    engine_ = std::make_unique<engine::Engine>(
        engine::Platform{events_, *renderer_, audio_, *preferences_, system_});
    // The scene belongs to the engine, so it can be set only now; until this call the filter lets
    // Escape through like any other event.
    events_.SetScene(&engine_->GetScene());
    engine_->SetScreenSize(window_.FramebufferWidth(), window_.FramebufferHeight(),
                           window_.PixelRatio());
}

DesktopApp::~DesktopApp() {
    // The engine's components may still touch audio or preferences while they go.
    engine_.reset();
    // Saving after the engine is gone keeps what its components wrote while being destroyed. The
    // remaining members then go in reverse order of declaration, so the renderer is destroyed
    // while the window and its context still exist.
    preferences_->Save();
}

bool DesktopApp::SaveScreenshot(const std::string& path) {
    if (!renderer_->WriteScreenshot(path)) {
        engine::Log::Error("cannot write the screenshot " + path);
        return false;
    }
    engine::Log::Info("screenshot written to " + path);
    return true;
}

// Only queues the request; a later StepFrame or Run pass writes the file and reports back.
void DesktopApp::RequestScreenshot(std::string path, std::function<void(bool ok)> done) {
    screenshotRequests_.Add(std::move(path), std::move(done));
}

void DesktopApp::WriteRequestedScreenshots() {
    screenshotRequests_.WriteAll([this](const std::string& path) { return SaveScreenshot(path); });
}

// Takes `dt` as given, without the upper limit that Run applies.
void DesktopApp::StepFrame(float dt) {
    if (!loaded_) {
        engine_->Load();
        loaded_ = true;
    }
    window_.PollEvents();
    renderer_->SetFramebufferSize(window_.FramebufferWidth(), window_.FramebufferHeight());
    engine_->RunFrame(dt);
    // Must come between drawing and swapping: after a swap the contents of the back buffer are
    // undefined.
    WriteRequestedScreenshots();
    window_.SwapBuffers();
}

int DesktopApp::Run() {
    if (!loaded_) {
        engine_->Load();
        loaded_ = true;
    }
    // Started after loading, so the load time does not count towards the first step.
    auto last = std::chrono::steady_clock::now();
    bool firstFrame = true;
    for (int frame = 1;; ++frame) {
        // A run with a frame count never waits here, so it reaches its end even while minimised.
        if (engine_->Paused() && options_.frames == 0) {
            // Minimised: nobody sees the frames, so run them at a walk until an event comes.
            window_.WaitEvents(kPausedFrameSeconds);
        } else {
            window_.PollEvents();
        }
        // Read again on each pass, since the events just handled may have resized the window.
        renderer_->SetFramebufferSize(window_.FramebufferWidth(), window_.FramebufferHeight());
        const auto now = std::chrono::steady_clock::now();
        float dt = std::chrono::duration<float>(now - last).count();
        last = now;
        // Counted and fixed-step runs ignore the clock, which makes their steps repeatable. In
        // other runs a stall of 0.5 s is cut to 0.1 s below, so the game falls behind the clock
        // instead of jumping.
        if (options_.frames > 0 || options_.fixedStep) {
            dt = kFixedFrameSeconds;
        }
        engine_->RunFrame(std::min(dt, kMaxFrameSeconds));
        if (firstFrame) {
            firstFrame = false;
            // Counted from the constructor, so it covers opening the window, building the scene
            // and loading it.
            const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                std::chrono::steady_clock::now() - created_);
            engine::Log::Info("first frame drawn " + std::to_string(ms.count()) +
                              " ms after the window was requested");
        }
        if (window_.TakeScreenshotRequest()) {
            SaveScreenshot(TimestampedScreenshotName());
        }
        WriteRequestedScreenshots();
        // Frames count from 1, so with --frames 3 the third pass ends the run. It returns before
        // the swap, while the last frame can still be read for the screenshot.
        if (options_.frames > 0 && frame >= options_.frames) {
            const bool ok =
                options_.screenshotPath.empty() || SaveScreenshot(options_.screenshotPath);
            return ok ? 0 : 1;
        }
        window_.SwapBuffers();
        if (engine_->QuitRequested()) {
            return 0;
        }
        // Where the swap does not wait for the display (a virtual screen, vsync off), keep
        // to about 60 frames a second instead of spinning; an event ends the wait early.
        if (options_.frames == 0 && !options_.fixedStep) {
            // Covers stepping, drawing and swapping. After 5 ms of work the wait is about 11.7 ms;
            // when the swap has already waited for the display, little or nothing is left.
            const float spent =
                std::chrono::duration<float>(std::chrono::steady_clock::now() - now).count();
            if (spent < kFixedFrameSeconds) {
                window_.WaitEvents(kFixedFrameSeconds - spent);
            }
        }
    }
}

}  // namespace bg::platform::desktop
