// Automation: drives the running game from text commands, one per line, and answers each with
// one JSON line, so scripts and tests play the real game as a person does: press shown
// buttons, type into fields, tap the markers on the board, wait, wait for a situation, read
// the state, take screenshots, quit. Commands are carried out at the start of a frame (a
// frame poller calls Poll); `wait`, `until` and `screenshot` span frames, and the commands
// after them wait their turn. A command that cannot be carried out answers {"error": ...}
// and changes nothing.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/automation/AutomationCommand.h"
#include "game/automation/GameInspector.h"

namespace bg::automation {

class Automation {
public:
    using Output = std::function<void(const std::string& line)>;
    // Seconds on the clock that `wait` and `until` count (real time or the game's time).
    using Clock = std::function<double()>;
    // Writes the next drawn frame to `path` and then calls `done(ok)` on the main thread.
    using Screenshot =
        std::function<void(const std::string& path, std::function<void(bool ok)> done)>;
    // The characters of the last drawn frame's texts that no font had (a renderer's count).
    using MissingGlyphs = std::function<int()>;

    Automation(engine::Scene& scene, Game& game, Output output, Clock clock,
               Screenshot screenshot = {}, MissingGlyphs missingGlyphs = {});

    // Queues one line of input.
    void Submit(const std::string& line);
    // Once a frame: carries on with the command under way, or starts the next queued one.
    void Poll();
    // A command is still under way or queued.
    bool Busy() const { return pending_.has_value() || !queue_.empty(); }
    bool QuitRequested() const { return quit_; }

private:
    // A command that finishes in a later frame.
    struct Pending {
        std::string verb;
        double startedAt = 0.0;
        double seconds = 0.0;
        std::vector<std::string> conditions;  // `until`: any of these
        std::string argument;                 // `until shown NAME`, `until screen NAME`
        bool done = false;                    // `screenshot`: written (or failed)
        bool ok = false;
        // `drag`: pressed at `from`, moved in `moves` frames, released at `to`.
        engine::Vec2 from{0.0f};
        engine::Vec2 to{0.0f};
        int frame = 0;
    };

    void Run(const AutomationCommand& command);
    void Continue();
    void Answer(nlohmann::json answer);
    void Fail(const std::string& message);
    void Press(const std::vector<std::string>& args);
    void Type(const std::vector<std::string>& args);
    void Tap(const std::vector<std::string>& args);
    void Drag(const std::vector<std::string>& args);
    // Where `drag` starts (`checker P`, `point P`) or ends (`destination P`, `point P`,
    // `arrow`, `X Y`); `consumed` words of `args` from `at` are used.
    std::optional<engine::Vec2> DragEnd(const std::vector<std::string>& args, std::size_t at,
                                        bool start, std::size_t& consumed) const;
    void ContinueDrag(Pending& pending);
    void Wait(const std::vector<std::string>& args);
    void Until(const std::vector<std::string>& args);
    void TakeScreenshot(const std::vector<std::string>& args);
    // The first of the conditions that holds, or nothing.
    std::optional<std::string> MetCondition(const Pending& until) const;
    bool Holds(const std::string& condition, const std::string& argument) const;

    engine::Scene& scene_;
    Game& game_;
    GameInspector inspector_;
    Output output_;
    Clock clock_;
    Screenshot screenshot_;
    MissingGlyphs missingGlyphs_;
    std::deque<std::string> queue_;
    std::optional<Pending> pending_;
    bool quit_ = false;
};

}  // namespace bg::automation
