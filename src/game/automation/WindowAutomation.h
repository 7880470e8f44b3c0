// WindowAutomation: the automation interface in the game's window. Attaches a frame poller
// that takes the command lines that have arrived on standard input (without blocking the
// frame loop) and prints each answer on standard output. `wait` and `until` count real
// time, or the game's clock when the window steps fixed frames (--fixed-step, --frames).
// Screenshots are the window's next drawn frame. The end of the input quits the game. Keep it alive
// while the window runs.
#pragma once

#include <memory>

namespace bg::platform::desktop {
class DesktopApp;
}

namespace bg {
class Game;
}

namespace bg::automation {

class Automation;
class LineReader;

class WindowAutomation {
public:
    WindowAutomation(platform::desktop::DesktopApp& app, Game& game, bool fixedStep);
    ~WindowAutomation();
    WindowAutomation(const WindowAutomation&) = delete;
    WindowAutomation& operator=(const WindowAutomation&) = delete;

private:
    void Poll();

    platform::desktop::DesktopApp& app_;
    std::unique_ptr<LineReader> input_;
    std::unique_ptr<Automation> automation_;
};

}  // namespace bg::automation
