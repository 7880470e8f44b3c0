#include "game/automation/Automation.h"

#include <algorithm>
#include <array>
#include <sstream>

#include "engine/InputField.h"
#include "engine/Label.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "game/Game.h"

namespace bg::automation {

namespace {

// Conditions of `until` without an argument, and those with one (a name).
constexpr std::array<const char*, 8> kPlainConditions = {
    "myturn", "choosing", "waiting", "ended", "verified", "menu", "playing", "joincode"};
constexpr std::array<const char*, 2> kNamedConditions = {"shown", "screen"};

template <std::size_t N>
bool OneOf(const std::array<const char*, N>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

std::vector<std::string> SplitCommas(const std::string& text) {
    std::vector<std::string> parts;
    std::stringstream in(text);
    std::string part;
    while (std::getline(in, part, ',')) {
        parts.push_back(part);
    }
    return parts;
}

// A point index as written: a number 0-23, or "bar" (-1) for checkers.
std::optional<int> ParsePoint(const std::string& text, bool allowBar) {
    if (allowBar && (text == "bar" || text == "-1")) {
        return -1;
    }
    if (text.empty() || text.size() > 2 ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    const int point = std::stoi(text);
    return point < BoardView::kPoints ? std::optional<int>(point) : std::nullopt;
}

}  // namespace

Automation::Automation(engine::Scene& scene, Game& game, Output output, Clock clock,
                       Screenshot screenshot, MissingGlyphs missingGlyphs)
    : scene_(scene),
      game_(game),
      inspector_(scene, game),
      output_(std::move(output)),
      clock_(std::move(clock)),
      screenshot_(std::move(screenshot)),
      missingGlyphs_(std::move(missingGlyphs)) {}

void Automation::Submit(const std::string& line) {
    queue_.push_back(line);
}

void Automation::Poll() {
    if (pending_) {
        Continue();
        return;
    }
    // One action per frame, as a person's taps come in different frames.
    while (!queue_.empty() && !quit_) {
        const std::string line = queue_.front();
        queue_.pop_front();
        if (auto command = AutomationCommand::Parse(line)) {
            Run(*command);
            return;
        }
    }
}

void Automation::Answer(nlohmann::json answer) {
    output_(answer.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

void Automation::Fail(const std::string& message) {
    Answer({{"error", message}});
}

void Automation::Run(const AutomationCommand& command) {
    const std::string& verb = command.verb;
    if (verb == "press") {
        Press(command.args);
    } else if (verb == "type") {
        Type(command.args);
    } else if (verb == "tap") {
        Tap(command.args);
    } else if (verb == "drag") {
        Drag(command.args);
    } else if (verb == "wait") {
        Wait(command.args);
    } else if (verb == "until") {
        Until(command.args);
    } else if (verb == "state") {
        nlohmann::json state = inspector_.Describe();
        if (missingGlyphs_) {
            state["missingGlyphs"] = missingGlyphs_();
        }
        Answer({{"ok", true}, {"state", std::move(state)}});
    } else if (verb == "screenshot") {
        TakeScreenshot(command.args);
    } else if (verb == "quit") {
        quit_ = true;
        Answer({{"ok", true}});
    } else {
        Fail("unknown command '" + verb + "'");
    }
}

void Automation::Press(const std::vector<std::string>& args) {
    if (args.size() != 1) {
        Fail("usage: press NAME");
        return;
    }
    const auto target = inspector_.TappableNamed(args[0]);
    if (!target) {
        Fail("no button '" + args[0] + "' is shown");
        return;
    }
    scene_.Tap(target->point);
    Answer({{"ok", true}});
}

void Automation::Type(const std::vector<std::string>& args) {
    if (args.size() != 2) {
        Fail("usage: type FIELD TEXT");
        return;
    }
    const auto target = inspector_.TappableNamed(args[0]);
    engine::InputField* field =
        target ? target->object->GetComponent<engine::InputField>() : nullptr;
    if (field == nullptr || !field->interactable) {
        Fail("no input field '" + args[0] + "' is shown");
        return;
    }
    scene_.Tap(target->point);
    if (scene_.FocusedInput() != field) {
        Fail("the field '" + args[0] + "' did not take the focus");
        return;
    }
    scene_.TypeText(args[1]);
    scene_.PressKey(platform::Key::Enter);  // ends editing as the keyboard's done key does
    Answer({{"ok", true}, {"text", field->Text()}});
}

void Automation::Tap(const std::vector<std::string>& args) {
    std::optional<GameInspector::Target> target;
    if (args.size() == 1 && args[0] == "arrow") {
        target = inspector_.Arrow();
    } else if (args.size() == 2 && (args[0] == "checker" || args[0] == "destination")) {
        const bool checker = args[0] == "checker";
        const auto point = ParsePoint(args[1], checker);
        if (!point) {
            Fail("not a point: '" + args[1] + "'");
            return;
        }
        target = checker ? inspector_.CheckerMarker(*point) : inspector_.DestinationMarker(*point);
    } else {
        Fail("usage: tap checker POINT|bar, tap destination POINT, tap arrow");
        return;
    }
    if (!target) {
        Fail("no such marker is shown");
        return;
    }
    scene_.Tap(target->point);
    Answer({{"ok", true}, {"x", target->point.x}, {"y", target->point.y}});
}

// The frames a drag moves through between its press and its release.
constexpr int kDragMoves = 8;

std::optional<engine::Vec2> Automation::DragEnd(const std::vector<std::string>& args,
                                                std::size_t at, bool start,
                                                std::size_t& consumed) const {
    consumed = 0;
    if (at >= args.size()) {
        return std::nullopt;
    }
    const std::string& kind = args[at];
    if (!start && kind == "arrow") {
        consumed = 1;
        const auto arrow = inspector_.Arrow();
        return arrow ? std::optional<engine::Vec2>(arrow->point) : std::nullopt;
    }
    if (at + 1 >= args.size()) {
        return std::nullopt;
    }
    consumed = 2;
    if (kind == "checker" && start) {
        const auto point = ParsePoint(args[at + 1], false);
        const auto marker = point ? inspector_.CheckerMarker(*point) : std::nullopt;
        return marker ? std::optional<engine::Vec2>(marker->point) : std::nullopt;
    }
    if (kind == "destination" && !start) {
        const auto point = ParsePoint(args[at + 1], false);
        const auto marker = point ? inspector_.DestinationMarker(*point) : std::nullopt;
        return marker ? std::optional<engine::Vec2>(marker->point) : std::nullopt;
    }
    if (kind == "point") {
        const auto point = ParsePoint(args[at + 1], false);
        return point ? inspector_.PointScreen(*point) : std::nullopt;
    }
    if (!start) {
        const auto x = ParseSeconds(kind);
        const auto y = ParseSeconds(args[at + 1]);
        if (x && y) {
            return engine::Vec2(static_cast<float>(*x), static_cast<float>(*y));
        }
    }
    return std::nullopt;
}

void Automation::Drag(const std::vector<std::string>& args) {
    const char* usage =
        "usage: drag checker POINT|point POINT to destination POINT|point POINT|arrow|X Y";
    std::size_t used = 0;
    const auto from = DragEnd(args, 0, true, used);
    if (used == 0 || used >= args.size() || args[used] != "to") {
        Fail(usage);
        return;
    }
    const std::size_t toAt = used + 1;
    const auto to = DragEnd(args, toAt, false, used);
    if (used == 0 || toAt + used != args.size()) {
        Fail(usage);
        return;
    }
    if (!from || !to) {
        Fail("no such marker or point is shown");
        return;
    }
    Pending pending{"drag", clock_(), 0.0, {}, {}, false, false};
    pending.from = *from;
    pending.to = *to;
    pending_ = pending;
}

void Automation::ContinueDrag(Pending& pending) {
    if (pending.frame == 0) {
        scene_.PointerDown(pending.from);
    } else if (pending.frame <= kDragMoves) {
        const float share = static_cast<float>(pending.frame) / kDragMoves;
        scene_.PointerMove(pending.from + (pending.to - pending.from) * share);
    } else {
        scene_.PointerUp(pending.to);
        const engine::Vec2 from = pending.from;
        const engine::Vec2 to = pending.to;
        pending_.reset();
        Answer({{"ok", true},
                {"from", {{"x", from.x}, {"y", from.y}}},
                {"to", {{"x", to.x}, {"y", to.y}}}});
        return;
    }
    ++pending.frame;
}

void Automation::Wait(const std::vector<std::string>& args) {
    const auto seconds = args.size() == 1 ? ParseSeconds(args[0]) : std::nullopt;
    if (!seconds) {
        Fail("usage: wait SECONDS");
        return;
    }
    pending_ = Pending{"wait", clock_(), *seconds, {}, {}, false, false};
}

void Automation::Until(const std::vector<std::string>& args) {
    if (args.size() < 2 || args.size() > 3) {
        Fail("usage: until CONDITION[,CONDITION...] SECONDS or until shown|screen NAME SECONDS");
        return;
    }
    const auto seconds = ParseSeconds(args.back());
    if (!seconds) {
        Fail("not a number of seconds: '" + args.back() + "'");
        return;
    }
    Pending until{"until", clock_(), *seconds, {}, {}, false, false};
    if (args.size() == 3) {
        if (!OneOf(kNamedConditions, args[0])) {
            Fail("unknown condition '" + args[0] + "'");
            return;
        }
        until.conditions = {args[0]};
        until.argument = args[1];
    } else {
        until.conditions = SplitCommas(args[0]);
        if (until.conditions.empty()) {
            Fail("no condition given");
            return;
        }
        for (const std::string& condition : until.conditions) {
            if (!OneOf(kPlainConditions, condition)) {
                Fail("unknown condition '" + condition + "'");
                return;
            }
        }
    }
    pending_ = until;
    Continue();  // a condition that already holds answers at once
}

void Automation::TakeScreenshot(const std::vector<std::string>& args) {
    if (args.size() != 1) {
        Fail("usage: screenshot FILE");
        return;
    }
    if (!screenshot_) {
        Fail("screenshots need the window");
        return;
    }
    pending_ = Pending{"screenshot", clock_(), 0.0, {}, args[0], false, false};
    screenshot_(args[0], [this](bool ok) {
        if (pending_ && pending_->verb == "screenshot") {
            pending_->done = true;
            pending_->ok = ok;
        }
    });
}

bool Automation::Holds(const std::string& condition, const std::string& argument) const {
    if (condition == "myturn") {
        return inspector_.MyTurn();
    }
    if (condition == "choosing") {
        return inspector_.Choosing();
    }
    if (condition == "waiting") {
        return inspector_.Waiting();
    }
    if (condition == "ended") {
        return inspector_.Ended();
    }
    if (condition == "verified") {
        return inspector_.DiceVerified();
    }
    if (condition == "menu") {
        return inspector_.Screen() == "menu" && inspector_.TappableNamed("OptionButton0");
    }
    if (condition == "playing") {
        return game_.IsPlaying();
    }
    if (condition == "joincode") {
        return game_.Menus().joinCodePanel != nullptr && game_.Menus().joinCodePanel->IsShown() &&
               game_.Menus().showJoinCode != nullptr && !game_.Menus().showJoinCode->text.empty();
    }
    if (condition == "shown") {
        return inspector_.TappableNamed(argument).has_value();
    }
    return condition == "screen" && inspector_.Screen() == argument;
}

std::optional<std::string> Automation::MetCondition(const Pending& until) const {
    for (const std::string& condition : until.conditions) {
        if (Holds(condition, until.argument)) {
            return condition;
        }
    }
    return std::nullopt;
}

void Automation::Continue() {
    Pending& pending = *pending_;
    const double elapsed = clock_() - pending.startedAt;
    if (pending.verb == "drag") {
        ContinueDrag(pending);
    } else if (pending.verb == "wait") {
        if (elapsed + 1e-6 >= pending.seconds) {
            pending_.reset();
            Answer({{"ok", true}});
        }
    } else if (pending.verb == "until") {
        if (auto met = MetCondition(pending)) {
            pending_.reset();
            Answer({{"ok", true}, {"met", *met}, {"seconds", elapsed}});
        } else if (elapsed >= pending.seconds) {
            std::string wanted = pending.conditions.front();
            if (!pending.argument.empty()) {
                wanted += " " + pending.argument;
            }
            pending_.reset();
            Answer({{"error", "timed out waiting for " + wanted}, {"screen", inspector_.Screen()}});
        }
    } else if (pending.done) {
        const bool ok = pending.ok;
        const std::string path = pending.argument;
        pending_.reset();
        if (ok) {
            Answer({{"ok", true}, {"file", path}});
        } else {
            Fail("cannot write the screenshot " + path);
        }
    }
}

}  // namespace bg::automation
