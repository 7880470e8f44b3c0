// WindowAutomation: the automation interface in the game's window. Attaches a frame poller
// that takes the command lines that have arrived on standard input (without blocking the
// frame loop) and prints each answer on standard output. `wait` and `until` count real
// time, or the game's clock when the window steps fixed frames (--fixed-step, --frames).
// Screenshots are the window's next drawn frame. The end of the input quits the game. Keep it alive
// while the window runs.
#pragma once

#include <memory>
#include <string>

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
    // Runs the window with every frame `seconds` long (the game as on a device drawing
    // 1/seconds frames a second) until the game quits; returns the exit code.
    int RunFixedStep(float seconds);
    // Reads the value of --step: seconds in (0, 0.1]; throws std::invalid_argument.
    static float ParseStep(const std::string& text);
    WindowAutomation& operator=(const WindowAutomation&) = delete;

private:
    void Poll();

    platform::desktop::DesktopApp& app_;
    std::unique_ptr<LineReader> input_;
    std::unique_ptr<Automation> automation_;
};

}  // namespace bg::automation
