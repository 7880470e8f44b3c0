// backgammon: the game. Opens a window on the menu and runs until the window closes.
//
//   backgammon [--size WxH] [--fullscreen] [--screenshot FILE --frames N] [--assets DIR]
//   backgammon --headless [--frames N] [--assets DIR]
//   backgammon --automation [--headless [--realtime] [--state DIR]] [--step S] [window options]
//
// --headless runs the same scene without a window on the manual clock (N frames of 1/60 s,
// 600 by default) and prints the texts shown in the last frame, one per line; preferences
// stay in memory there and no match is kept, unless --state names a folder for both (a
// device's state, across runs). In the window a match is kept in the user's state folder
// ($XDG_STATE_HOME/backgammon). The online service's address comes from the build, overridden by
// BACKGAMMON_SERVER. --automation reads commands on standard input and answers each with
// a JSON line on standard output (docs/automation.md).
#include <cstdio>
#include <exception>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "app/desktop/HeadlessAutomation.h"
#include "app/desktop/WindowAutomation.h"
#include "backends/desktop/DesktopApp.h"
#include "backends/desktop/DesktopOptions.h"
#include "backends/desktop/FriBidiShaper.h"
#include "backends/headless/HeadlessApp.h"
#include "backends/net/BeastNetwork.h"
#include "backends/shared/FilePreferenceStore.h"
#include "backends/shared/FileSaveStore.h"
#include "game/Game.h"
#include "game/online/GameComposition.h"
#include "online/ServiceAddress.h"

namespace {

constexpr int kDefaultHeadlessFrames = 600;

struct Modes {
    bool headless = false;
    bool automation = false;
    bool realtime = false;
    float stepSeconds = 0.0f;  // automation in the window: every frame this long (0: as usual)
    std::string stateFolder;   // headless: where a match is kept (empty: nowhere)
};

// The game over the desktop's network and shaper. Made before the app, so that everything
// the scene refers to outlives it.
struct DesktopGame {
    explicit DesktopGame(const bg::platform::desktop::DesktopOptions& options)
        : composition(shaper, bg::platform::desktop::DesktopApp::AssetsDir(options) + "/lang",
                      &network, bg::ServiceAddress()) {}

    bg::platform::net::BeastNetwork network;
    const bg::platform::desktop::FriBidiShaper shaper;
    bg::GameComposition composition;
};

int RunHeadless(const bg::platform::desktop::DesktopOptions& options, const Modes& modes) {
    DesktopGame parts(options);
    // With a state folder the run keeps what a device keeps: preferences and the match.
    std::optional<bg::platform::FilePreferenceStore> preferences;
    std::optional<bg::platform::FileSaveStore> saves;
    if (!modes.stateFolder.empty()) {
        preferences.emplace(modes.stateFolder + "/preferences");
        saves.emplace(modes.stateFolder);
    }
    bg::platform::HeadlessApp app(options.width, options.height,
                                  preferences ? &*preferences : nullptr);
    bg::GameScene built = parts.composition.Build(app.GetScene());
    built.game.seams.saveStore = saves ? &*saves : nullptr;
    if (modes.automation) {
        return bg::automation::HeadlessAutomation::Run(app, built.game, modes.realtime, std::cin,
                                                       stdout);
    }
    app.Step(options.frames > 0 ? options.frames : kDefaultHeadlessFrames);
    for (const auto& shown : app.ShownTexts()) {
        // Closed panels (scaled to nothing) still hold their labels; they are not seen.
        if (shown.rect.width > 0.0f && shown.rect.height > 0.0f && !shown.text.empty()) {
            std::printf("%s\n", shown.text.c_str());
        }
    }
    return 0;
}

int RunWindow(const bg::platform::desktop::DesktopOptions& options, const Modes& modes) {
    DesktopGame parts(options);
    bg::platform::desktop::DesktopApp app(options, "backgammon");
    bg::platform::FileSaveStore saves(
        bg::platform::desktop::DesktopApp::StateFolder(options, "backgammon"));
    bg::GameScene built = parts.composition.Build(app.GetScene());
    built.game.seams.saveStore = &saves;
    std::optional<bg::automation::WindowAutomation> automation;
    if (modes.automation) {
        automation.emplace(app, built.game,
                           options.fixedStep || options.frames > 0 || modes.stepSeconds > 0);
        if (modes.stepSeconds > 0) {
            return automation->RunFixedStep(modes.stepSeconds);
        }
    }
    return app.Run();
}

constexpr const char* kUsage =
    "usage: backgammon [--size WxH] [--fullscreen] [--hidden] [--screenshot FILE] [--frames N]\n"
    "                  [--msaa N] [--fxaa on|off] [--shadows map|blob] [--fixed-step]\n"
    "                  [--profile NAME] [--assets DIR]\n"
    "       backgammon --headless [--frames N] [--assets DIR]\n"
    "       backgammon --automation [--headless [--realtime] [--state DIR]] [--step S]\n"
    "                  [window options]\n"
    "       backgammon --help\n";

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::string_view(argv[i]) == "--help" || std::string_view(argv[i]) == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
    }
    try {
        bg::platform::desktop::DesktopOptions options =
            bg::platform::desktop::ParseDesktopOptions(argc, argv);
        Modes modes;
        for (std::size_t i = 0; i < options.rest.size(); ++i) {
            const std::string& argument = options.rest[i];
            if (argument == "--step" && i + 1 < options.rest.size()) {
                modes.stepSeconds = bg::automation::WindowAutomation::ParseStep(options.rest[++i]);
            } else if (argument == "--headless") {
                modes.headless = true;
            } else if (argument == "--automation") {
                modes.automation = true;
            } else if (argument == "--realtime") {
                modes.realtime = true;
            } else if (argument == "--state" && i + 1 < options.rest.size()) {
                modes.stateFolder = options.rest[++i];
            } else {
                throw std::invalid_argument("unknown argument '" + argument + "'");
            }
        }
        return modes.headless ? RunHeadless(options, modes) : RunWindow(options, modes);
    } catch (const std::invalid_argument& error) {
        std::fprintf(stderr, "backgammon: %s\n%s", error.what(), kUsage);
        return 2;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "backgammon: %s\n", error.what());
        return 1;
    }
}
