// Automation, the commands and their answers: the queue taken one action a frame, pressing
// buttons, typing into fields, screenshots, and the commands that span frames carried on.
#include "game/automation/Automation.h"

#include "engine/InputField.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "game/Game.h"

namespace bg::automation {

// The scene and the game are held by reference and must outlive this object. The last two
// callbacks may be empty, and are tested before use.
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

// A command under way blocks the queue, and the frame that finishes it starts nothing new. A line
// that Parse yields nothing for is dropped without an answer and does not use up the frame. After
// `quit`, lines still queued stay there unread.
void Automation::Poll() {
    if (pending_) {
        Continue();
        return;
    }
    // One action per frame, as a person's taps come in different frames.
    while (!queue_.empty() && !quit_) {
        // Copied, because pop_front destroys the queued string.
        const std::string line = queue_.front();
        queue_.pop_front();
        if (auto command = AutomationCommand::Parse(line)) {
            Run(*command);
            return;
        }
    }
}

void Automation::Answer(nlohmann::json answer) {
    // Indent -1 keeps the answer on one line. The replace handler swaps invalid UTF-8 for a
    // replacement character, where the default would throw.
    output_(answer.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

void Automation::Fail(const std::string& message) {
    Answer({{"error", message}});
}

// Commands that span frames leave `pending_` set and are answered later from Continue; the others
// answer before this returns.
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
        // The count is left out, not reported as 0, when no source for it was given.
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
    // The tap goes through the scene at the button's point and does not call its handler directly.
    // The answer therefore says that the tap was sent, not what it led to.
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
    // The name lookup is the one Press uses and can find things other than fields, hence the test
    // for the component.
    if (field == nullptr || !field->interactable) {
        Fail("no input field '" + args[0] + "' is shown");
        return;
    }
    scene_.Tap(target->point);
    // TypeText names no field, so the focus is checked first; otherwise the text could end up
    // somewhere else.
    if (scene_.FocusedInput() != field) {
        Fail("the field '" + args[0] + "' did not take the focus");
        return;
    }
    scene_.TypeText(args[1]);
    scene_.PressKey(platform::Key::Enter);  // ends editing as the keyboard's done key does
    // Reports what the field holds after Enter, not the text that was sent.
    Answer({{"ok", true}, {"text", field->Text()}});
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
    // Set before the call, so that a callback that runs at once still finds the command to mark as
    // done.
    pending_ = Pending{"screenshot", clock_(), 0.0, {}, args[0], false, false};
    screenshot_(args[0], [this](bool ok) {
        // The callback only records the result, and Continue answers in a later frame. It captures
        // `this`, so this object must still exist when it runs.
        if (pending_ && pending_->verb == "screenshot") {
            pending_->done = true;
            pending_->ok = ok;
        }
    });
}

void Automation::Continue() {
    // This refers into `pending_` and dangles after reset(), so the branches copy whatever their
    // answer needs before resetting.
    Pending& pending = *pending_;
    const double elapsed = clock_() - pending.startedAt;
    if (pending.verb == "drag") {
        ContinueDrag(pending);
    } else if (pending.verb == "wait") {
        // The slack absorbs rounding in a clock that adds up frame times: ten steps of 0.1 sum to
        // just under 1, and `wait 1` would otherwise last a frame longer.
        if (elapsed + 1e-6 >= pending.seconds) {
            pending_.reset();
            Answer({{"ok", true}});
        }
    } else if (pending.verb == "until") {
        // Tested before the time limit, so a condition that comes true in the very last frame
        // still counts as met.
        if (auto met = MetCondition(pending)) {
            pending_.reset();
            Answer({{"ok", true}, {"met", *met}, {"seconds", elapsed}});
        } else if (elapsed >= pending.seconds) {
            // Only the first condition is named in the message, and front() needs the list to be
            // non-empty.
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
