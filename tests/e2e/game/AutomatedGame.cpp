/*
 * Runs the game as a child process and drives it over a line protocol: each command goes out as
 * one line of text and its answer comes back as one line of JSON. Answers carry no link to their
 * command here, so sending and receiving must stay in step. For a game in a real window, mouse and
 * keyboard input goes through xdotool instead. ChooseTap picks the next tap from a state the game
 * reported, and the caller turns it into a command line or a click.
 */
#include "AutomatedGame.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace bg::e2e {

namespace {

// Guards against a hung program; the commands themselves carry their own timeouts.
constexpr std::chrono::seconds kAnswerGuard(900);
constexpr int kBarPip = 25;

// Pip count of a point from the mover's side: 1 next to home, 24 farthest, 25 the bar.
int Pip(int point, bool player1) {
    if (point < 0) {
        return kBarPip;
    }
    // Player 1 moves towards point 0 and player 2 towards point 23, so point 5 is 6 pips from home
    // for player 1 and 19 for player 2.
    return player1 ? point + 1 : 24 - point;
}

// Rounds to the nearest whole pixel for coordinates of zero or more: 12.5 gives "13".
std::string Coordinate(double v) {
    return std::to_string(static_cast<int>(v + 0.5));
}

}  // namespace

// The process id keeps test programs running side by side apart. A second call with the same name
// in one process empties the directory again, so call it once per test and share the result.
std::string TestWorkDir(const std::string& name) {
    const std::string dir = std::filesystem::temp_directory_path().string() + "/bg-e2e-" + name +
                            "-" + std::to_string(getpid());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// Everything the game finds at startup, its directories and preferences, must be in place before
// the process is created at the end. Nothing in workDir is cleared, so a second game on the same
// directory meets the files the first one left.
AutomatedGame::AutomatedGame(const GameOptions& options) : options_(options) {
    std::filesystem::create_directories(options.workDir + "/config/backgammon");
    if (options.noAds) {
        std::ofstream(options.workDir + "/config/backgammon/preferences")
            << "bg-preferences 1\ni\tAdConsent\t0\nend\n";
    }
    // The launcher comes first, so it is the program started and receives the game's own command
    // line as its arguments.
    std::vector<std::string> argv = options.launcher;
    if (options.command.empty()) {
        argv.push_back(BG_GAME_PROGRAM);
    } else {
        argv.insert(argv.end(), options.command.begin(), options.command.end());
    }
    argv.insert(argv.end(), {"--automation", "--assets", BG_ASSETS});
    std::map<std::string, std::string> environment = {
        {"XDG_CONFIG_HOME", options.workDir + "/config"},
        {"XDG_STATE_HOME", options.workDir + "/state"},
        // A house ad is ready soon after consent and may be closed at once.
        {"BG_HOUSE_AD_LOAD_SECONDS", "0.5"},
        {"BG_HOUSE_AD_CLOSE_DELAY_SECONDS", "0.5"},
        {"BG_HOUSE_AD_FAILURE_RATE", "0"},
        {"BACKGAMMON_SERVER", options.server.empty() ? "http://127.0.0.1:9" : options.server},
    };
    // Entries from the options replace the defaults above. DISPLAY is set later, so a non-empty
    // options.display wins over an entry here.
    for (const auto& [name, value] : options.environment) {
        environment[name] = value;
    }
    // An empty display selects the headless game. Realtime and keepState count only there, the
    // window size and step only with a display.
    if (options.display.empty()) {
        argv.push_back("--headless");
        if (options.realtime) {
            argv.push_back("--realtime");
        }
        if (options.keepState) {
            argv.insert(argv.end(), {"--state", options.workDir + "/state/backgammon"});
        }
    } else {
        environment["DISPLAY"] = options.display;
        // With a fixed step the game's clock moves with the frames drawn, however slow the
        // software renderer is, so every wait below counts game time.
        const std::string size =
            std::to_string(options.width) + "x" + std::to_string(options.height);
        argv.insert(argv.end(), {"--size", size});
        if (!options.step.empty()) {
            argv.insert(argv.end(), {"--step", options.step});
        }
    }
    testing::ChildOptions childOptions;
    childOptions.environment = std::move(environment);
    childOptions.stderrPath = options.workDir + "/stderr.txt";
    process_ = std::make_unique<testing::ChildProcess>(argv, childOptions);
}

// No quit command is sent: closing the input tells the game that no more commands will come, so it
// has to happen before the wait.
AutomatedGame::~AutomatedGame() {
    if (process_) {
        process_->CloseInput();
        process_->Wait(std::chrono::seconds(10));
    }
}

// SIGKILL cannot be caught, so the game gets no chance to save or tidy up, as in a crash.
void AutomatedGame::Kill() {
    process_->Stop(SIGKILL);
}

int AutomatedGame::Exit() {
    process_->CloseInput();
    return process_->Wait(std::chrono::minutes(1));
}

// Keeps the last 2000 bytes, so a 5000-byte log starts at byte 3000; a file that cannot be opened
// gives an empty text.
std::string AutomatedGame::StderrTail() const {
    std::ifstream in(options_.workDir + "/stderr.txt");
    std::stringstream text;
    text << in.rdbuf();
    const std::string all = text.str();
    return all.size() > 2000 ? all.substr(all.size() - 2000) : all;
}

// After a bare Send, take its answer first, or this call returns that older answer as its own.
nlohmann::json AutomatedGame::Command(const std::string& line) {
    Send(line);
    return Receive(line);
}

void AutomatedGame::Send(const std::string& line) {
    process_->WriteLine(line);
}

// A timeout does not cancel the command: a late answer stays in line for the next read.
std::optional<nlohmann::json> AutomatedGame::TryReceive(std::chrono::duration<double> timeout) {
    const auto answer = process_->ReadLine(timeout);
    if (!answer) {
        return std::nullopt;
    }
    return nlohmann::json::parse(*answer);
}

// The line serves only the error message; whichever answer comes next is returned.
nlohmann::json AutomatedGame::Receive(const std::string& line) {
    const auto answer = process_->ReadLine(kAnswerGuard);
    if (!answer) {
        throw std::runtime_error("no answer to '" + line + "'; stderr:\n" + StderrTail());
    }
    return nlohmann::json::parse(*answer);
}

nlohmann::json AutomatedGame::Ok(const std::string& line) {
    nlohmann::json answer = Command(line);
    if (answer.contains("error")) {
        throw std::runtime_error("'" + line + "' failed: " + answer.dump());
    }
    return answer;
}

nlohmann::json AutomatedGame::State() {
    return Ok("state")["state"];
}

std::string AutomatedGame::Screenshot(const std::string& name) {
    const std::string path = options_.workDir + "/" + name + ".png";
    Ok("screenshot " + path);
    return path;
}

int AutomatedGame::OnDisplay(const std::vector<std::string>& argv, std::string* output) const {
    return testing::RunToEnd(argv, {{"DISPLAY", options_.display}}, output);
}

// The search waits until a matching window exists. The first id printed is kept for the life of
// this object, so later input skips the search.
std::string AutomatedGame::WindowId() {
    if (windowId_.empty()) {
        std::string out;
        OnDisplay({"xdotool", "search", "--sync", "--name", "backgammon"}, &out);
        windowId_ = out.substr(0, out.find('\n'));
        if (windowId_.empty()) {
            throw std::runtime_error("no backgammon window on " + options_.display);
        }
    }
    return windowId_;
}

void AutomatedGame::Click(double x, double y) {
    const std::string window = WindowId();
    if (OnDisplay({"xdotool", "mousemove", "--window", window, Coordinate(x), Coordinate(y),
                   "click", "1"}) != 0) {
        throw std::runtime_error("xdotool could not click");
    }
}

void AutomatedGame::ClickButton(const std::string& name) {
    const auto point = ButtonPoint(State(), name);
    if (!point) {
        throw std::runtime_error("the button " + name + " is not shown");
    }
    Click(point->first, point->second);
}

void AutomatedGame::TypeText(const std::string& text) {
    OnDisplay({"xdotool", "type", "--window", WindowId(), text});
}

void AutomatedGame::Key(const std::string& key) {
    OnDisplay({"xdotool", "key", "--window", WindowId(), key});
}

// The state is const, so a lookup cannot add a missing key: "buttons" and the fields read below
// must be present.
std::optional<std::pair<double, double>> ButtonPoint(const nlohmann::json& state,
                                                     const std::string& name) {
    for (const auto& button : state["buttons"]) {
        if (button["name"] == name) {
            return std::make_pair(button["screen"]["x"].get<double>(),
                                  button["screen"]["y"].get<double>());
        }
    }
    return std::nullopt;
}

std::string Choice::Command() const {
    if (kind == "arrow") {
        return "tap arrow";
    }
    return "tap " + kind + " " + (point < 0 ? std::string("bar") : std::to_string(point));
}

// A move takes two calls: with nothing selected the result is the checker to tap, and with a fresh
// state after that tap it is the destination or the arrow. Nothing is returned when no move fits
// or the wanted marker is absent or out of reach; a lesser move is not tried instead.
std::optional<Choice> ChooseTap(const nlohmann::json& state) {
    const bool player1 = state["board"]["player1Turn"].get<bool>();
    const auto& markers = state["markers"];
    std::optional<int> selected;
    for (const auto& checker : markers["checkers"]) {
        if (checker["selected"].get<bool>()) {
            selected = checker["point"].get<int>();
        }
    }
    // The best legal move, among those of the selected checker when one is selected.
    const nlohmann::json* best = nullptr;
    // Every legal move scores above -1, so the first candidate is always taken.
    int bestScore = -1;
    for (const auto& move : state["validMoves"]) {
        const int from = move["checkerIndex"].get<int>();
        if (selected && from != *selected) {
            continue;
        }
        const bool bear = move["moveType"].get<int>() == 1;
        const int to = move["moveToPosition"].get<int>();
        const int moved = Pip(from, player1) - (bear ? 0 : Pip(to, player1));
        // Bearing off beats everything, then the checker farthest back, then the longer move.
        // Player 1 going from point 12 to 8 scores 13 * 100 + 4 = 1304, entering from the bar to
        // 20 scores 2504, and bearing off from 3 scores 100404. A distance stays below 100, so it
        // only breaks ties.
        const int score = (bear ? 100000 : 0) + Pip(from, player1) * 100 + moved;
        if (score > bestScore) {
            bestScore = score;
            best = &move;
        }
    }
    if (best == nullptr) {
        return std::nullopt;
    }
    auto at = [](const nlohmann::json& marker, Choice choice) -> std::optional<Choice> {
        if (!marker.contains("screen")) {
            return std::nullopt;  // shown but out of reach (covered or off screen)
        }
        choice.x = marker["screen"]["x"].get<double>();
        choice.y = marker["screen"]["y"].get<double>();
        return choice;
    };
    if (!selected) {
        const int from = (*best)["checkerIndex"].get<int>();
        for (const auto& checker : markers["checkers"]) {
            if (checker["point"].get<int>() == from) {
                return at(checker, Choice{"checker", from});
            }
        }
        return std::nullopt;
    }
    // Borne-off checkers have no destination point, so the arrow is tapped; it is null while not
    // shown.
    if ((*best)["moveType"].get<int>() == 1) {
        return markers["arrow"].is_null() ? std::nullopt : at(markers["arrow"], Choice{"arrow"});
    }
    const int to = (*best)["moveToPosition"].get<int>();
    for (const auto& destination : markers["destinations"]) {
        if (destination["point"].get<int>() == to) {
            return at(destination, Choice{"destination", to});
        }
    }
    return std::nullopt;
}

}  // namespace bg::e2e
