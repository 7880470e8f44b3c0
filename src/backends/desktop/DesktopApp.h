// DesktopApp: runs the engine in a real window. Owns the window and its GL context, the
// renderer, OpenAL audio, the preferences file under the XDG config folder and the desktop
// system services, and drives the frame loop: poll window events, step the engine with the
// frame's real duration (fixed 1/60 s steps with --frames or --fixed-step), draw, swap,
// and wait out the rest of a 1/60 s frame when the swap did not (real-time runs only).
// F12 writes a screenshot into the working folder; Escape presses the scene's back button
// (BackKeyFilter). A program builds its scene through GetScene() and then calls Run():
//
//   auto options = ParseDesktopOptions(argc, argv);
//   DesktopApp app(options, "backgammon");
//   BuildScene(app.GetScene());
//   return app.Run();
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "backends/desktop/BackKeyFilter.h"
#include "backends/desktop/DesktopOptions.h"
#include "backends/desktop/DesktopSystemServices.h"
#include "backends/desktop/DesktopWindow.h"
#include "backends/desktop/GlRenderer.h"
#include "backends/desktop/OpenAlAudioDevice.h"
#include "backends/shared/FilePreferenceStore.h"
#include "backends/shared/ScreenshotRequests.h"
#include "engine/Engine.h"

namespace bg::platform::desktop {

class DesktopApp {
public:
    // `appName` names the window and the preferences folder. Throws std::runtime_error
    // when no window can be opened or the assets are missing.
    DesktopApp(const DesktopOptions& options, const std::string& appName);
    ~DesktopApp();
    DesktopApp(const DesktopApp&) = delete;
    DesktopApp& operator=(const DesktopApp&) = delete;

    engine::Engine& GetEngine() { return *engine_; }
    engine::Scene& GetScene() { return engine_->GetScene(); }
    PreferenceStore& Preferences() { return *preferences_; }
    // Samples per pixel the last frame's 3D pass used (0 = none).
    int Multisampling() const { return renderer_->Multisampling(); }
    // Whether the last frame went through the post-process anti-aliasing pass.
    bool PostAntialiased() const { return renderer_->PostAntialiased(); }
    // Whether the pieces' shadows come from a shadow map (else blobs).
    bool ShadowMapped() const { return renderer_->ShadowMapped(); }
    // Characters of the last frame's texts that no font had.
    int MissingGlyphs() const { return renderer_->MissingGlyphs(); }

    // Loads the scene and runs frames until the app quits or the frame count is reached.
    // Returns the process exit code (non-zero when a requested screenshot failed).
    int Run();
    // One frame of `dt` seconds without the loop around it (benchmarks): poll the window,
    // step and draw, swap. Loads the scene first if needed.
    void StepFrame(float dt);
    // Writes the next drawn frame to `path` as a PNG (before it is shown, like F12), then
    // calls `done` with whether that worked, on the main thread.
    void RequestScreenshot(std::string path, std::function<void(bool ok)> done);

    // The folder with fonts/ and pictures/ for these options: --assets, else $BG_ASSETS_DIR,
    // else <program folder>/../share/backgammon when it has fonts/, else the build's folder.
    static std::string AssetsDir(const DesktopOptions& options);
    // The folder of the game's saves for these options: the user's state folder of the app
    // (of its profile): $XDG_STATE_HOME/<app>, else ~/.local/state/<app>.
    static std::string StateFolder(const DesktopOptions& options, const std::string& appName);

private:
    bool SaveScreenshot(const std::string& path);
    void WriteRequestedScreenshots();
    static std::string PreferencesPath(const DesktopOptions& options, const std::string& appName);

    DesktopOptions options_;
    std::chrono::steady_clock::time_point created_;
    DesktopWindow window_;
    BackKeyFilter events_;
    std::unique_ptr<GlRenderer> renderer_;
    OpenAlAudioDevice audio_;
    std::unique_ptr<FilePreferenceStore> preferences_;
    DesktopSystemServices system_;
    std::unique_ptr<engine::Engine> engine_;
    bool loaded_ = false;
    ScreenshotRequests screenshotRequests_;
};

}  // namespace bg::platform::desktop
