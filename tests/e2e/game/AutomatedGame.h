// AutomatedGame: the real `backgammon` program under test, driven through its automation
// interface (one command line in, one JSON line out), in a window on an Xvfb display or
// headless. Each instance has its own preferences and state folders. Also: clicks and typing as a
// person does them (xdotool on the window) and screenshots of the window.
#pragma once

#include <chrono>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/ChildProcess.h"

namespace bg::e2e {

struct GameOptions {
    std::string display;  // empty: --headless
    int width = 480;
    int height = 270;
    std::string server;   // BACKGAMMON_SERVER
    bool noAds = false;   // the consent choice "no ads" stored beforehand (window only)
    std::string workDir;  // preferences, saves, logs and screenshots go here
    // Headless: keep the preferences and the match in workDir/state across runs (--state),
    // as a device does; the window always keeps its match there ($XDG_STATE_HOME).
    bool keepState = false;
    // Window: the length of every frame in seconds, the game as on a device drawing 1/step
    // frames a second (the game clock follows the frames); empty: the real clock.
    std::string step = "0.1";
    // Headless: frames paced to the wall clock, waits counting real time (--realtime).
    bool realtime = false;
    // Put before the program, e.g. {"ip", "netns", "exec", ns} to run it in a namespace.
    std::vector<std::string> launcher;
    // What starts the game, before its own arguments, e.g. the README's scripts/play;
    // empty: the built program.
    std::vector<std::string> command;
    std::map<std::string, std::string> environment;  // more variables, e.g. SSL_CERT_FILE
};

class AutomatedGame {
public:
    explicit AutomatedGame(const GameOptions& options);
    ~AutomatedGame();

    // Sends one command and returns its answer; fails the test when none comes.
    nlohmann::json Command(const std::string& line);
    // The same in two halves, so that several games can run a command at the same time.
    void Send(const std::string& line);
    nlohmann::json Receive(const std::string& line);
    // The answer to what was sent, if it comes within `timeout`.
    std::optional<nlohmann::json> TryReceive(std::chrono::duration<double> timeout);
    // The same, failing the test when the answer is an error.
    nlohmann::json Ok(const std::string& line);
    nlohmann::json State();
    // Ends the game's input, as `quit` does, and waits for the program to end: its exit
    // status (-1 when it did not end within a minute).
    int Exit();
    // Ends the program at once (SIGKILL), as the system ends an app in the background.
    void Kill();
    pid_t Pid() const { return process_->Pid(); }
    // Writes a screenshot of the window and returns its path.
    std::string Screenshot(const std::string& name);

    // xdotool on the window: a click at window pixel (x, y), typed text, a key.
    void Click(double x, double y);
    void ClickButton(const std::string& name);
    void TypeText(const std::string& text);
    void Key(const std::string& key);

    const GameOptions& Options() const { return options_; }
    std::string StderrTail() const;

private:
    // Runs a program on the game's display to its end (xdotool); its exit status.
    int OnDisplay(const std::vector<std::string>& argv, std::string* output = nullptr) const;
    std::string WindowId();

    GameOptions options_;
    std::unique_ptr<testing::ChildProcess> process_;
    std::string windowId_;
};

// A fresh folder for one test's files: <temp>/bg-e2e-<name>-<pid>.
std::string TestWorkDir(const std::string& name);

// The screen point of the named button in a state, or nothing.
std::optional<std::pair<double, double>> ButtonPoint(const nlohmann::json& state,
                                                     const std::string& name);

// A person's choice on the board: the marker to tap next in this state (a checker marker
// when none is selected, else a destination or the arrow), as {"checker"|"destination"|
// "arrow", point, x, y}. Prefers bearing off, then the checker furthest from home moving
// the farthest: a race home, which keeps matches short.
struct Choice {
    std::string kind;
    int point = -1;
    double x = 0;
    double y = 0;
    std::string Command() const;
};
std::optional<Choice> ChooseTap(const nlohmann::json& state);

}  // namespace bg::e2e
