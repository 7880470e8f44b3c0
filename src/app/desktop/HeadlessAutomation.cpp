/*
 * Plays commands one at a time: a line is submitted to a local Automation, then the app is stepped
 * until that is no longer busy, and only then is the next line read. The commands advance through
 * a poller hooked into the engine's frames. Answers are flushed line by line, so a program driving
 * this through a pipe sees each at once.
 */
#include "app/desktop/HeadlessAutomation.h"

#include <chrono>
#include <string>
#include <thread>

#include "backends/headless/HeadlessApp.h"
#include "game/automation/Automation.h"

namespace bg::automation {

int HeadlessAutomation::Run(platform::HeadlessApp& app, Game& game, bool realtime, std::istream& in,
                            std::FILE* out) {
    using SteadyClock = std::chrono::steady_clock;
    const SteadyClock::time_point started = SteadyClock::now();
    engine::Scene& scene = app.GetScene();
    Automation::Clock clock;
    if (realtime) {
        clock = [started] {
            return std::chrono::duration<double>(SteadyClock::now() - started).count();
        };
    } else {
        clock = [&scene] { return scene.Time(); };
    }
    Automation automation(
        scene, game,
        [out](const std::string& line) {
            std::fprintf(out, "%s\n", line.c_str());
            std::fflush(out);
        },
        clock);
    // The poller refers to a local, so the app must not step frames after Run returns.
    app.GetEngine().AddFramePoller([&automation] { automation.Poll(); });
    app.Load();

    const auto frame = std::chrono::duration<double>(app.FrameSeconds());
    SteadyClock::time_point nextFrame = SteadyClock::now();
    while (!automation.QuitRequested()) {
        if (!automation.Busy()) {
            std::string line;
            if (!std::getline(in, line)) {
                break;
            }
            automation.Submit(line);
            nextFrame = SteadyClock::now();  // the time spent waiting for input is not played
        }
        app.Step();
        if (realtime) {
            // Deadlines add up from the previous one, not from now, so a late frame is caught up:
            // at 1/60 s, a first frame taking 25 ms skips its sleep and the second is still due at
            // 33 ms.
            nextFrame += std::chrono::duration_cast<SteadyClock::duration>(frame);
            std::this_thread::sleep_until(nextFrame);
        }
    }
    return 0;
}

}  // namespace bg::automation
