/*
 * Ties standard input and output to an Automation that advances with the window's frames. The
 * constructor picks the clock and registers a poller; from then on each poll submits the lines
 * that have arrived, lets the automation work, and then decides whether the engine should quit.
 * Both the app's usual loop and the fixed-step loop here end through that engine flag.
 */
#include "app/desktop/WindowAutomation.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <stdexcept>
#include <string>

#include "app/desktop/LineReader.h"
#include "backends/desktop/DesktopApp.h"
#include "game/automation/Automation.h"
#include "game/automation/AutomationCommand.h"

namespace bg::automation {

WindowAutomation::WindowAutomation(platform::desktop::DesktopApp& app, Game& game, bool fixedStep)
    : app_(app), input_(std::make_unique<LineReader>(STDIN_FILENO)) {
    using SteadyClock = std::chrono::steady_clock;
    engine::Scene& scene = app.GetScene();
    Automation::Clock clock;
    if (fixedStep) {
        clock = [&scene] { return scene.Time(); };
    } else {
        const SteadyClock::time_point started = SteadyClock::now();
        clock = [started] {
            return std::chrono::duration<double>(SteadyClock::now() - started).count();
        };
    }
    automation_ = std::make_unique<Automation>(
        scene, game,
        [](const std::string& line) {
            std::fprintf(stdout, "%s\n", line.c_str());
            std::fflush(stdout);
        },
        clock,
        [&app](const std::string& path, std::function<void(bool)> done) {
            app.RequestScreenshot(path, std::move(done));
        },
        [&app] { return app.MissingGlyphs(); });
    // The poller keeps `this`, so the object must outlive the last frame.
    app.GetEngine().AddFramePoller([this] { Poll(); });
}

// Defined here because the header only forward-declares the types that the unique_ptr members
// delete.
WindowAutomation::~WindowAutomation() = default;

float WindowAutomation::ParseStep(const std::string& text) {
    constexpr double kLongestStep = 0.1;  // the engine's longest frame
    const auto seconds = ParseSeconds(text);
    // Zero is refused and the upper limit is allowed: "0.05" gives 20 frames a second, "0.1"
    // passes, "0.2" throws.
    if (!seconds || *seconds <= 0.0 || *seconds > kLongestStep) {
        throw std::invalid_argument("--step takes seconds in (0, 0.1], not '" + text + "'");
    }
    return static_cast<float>(*seconds);
}

int WindowAutomation::RunFixedStep(float seconds) {
    while (!app_.GetEngine().QuitRequested()) {
        app_.StepFrame(seconds);
    }
    return 0;
}

void WindowAutomation::Poll() {
    for (const std::string& line : input_->ReadAvailable()) {
        automation_->Submit(line);
    }
    automation_->Poll();
    // The end of the input alone is not enough: piped commands may all arrive in one frame, and
    // those still running need further frames to finish and answer.
    if (automation_->QuitRequested() || (input_->AtEnd() && !automation_->Busy())) {
        app_.GetEngine().Quit();
    }
}

}  // namespace bg::automation
