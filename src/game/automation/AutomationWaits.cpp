// Automation, waiting: `wait` on the clock, and `until` with the conditions it tests.
#include "game/automation/Automation.h"

#include <algorithm>
#include <array>
#include <sstream>

#include "engine/Label.h"
#include "engine/SceneObject.h"
#include "game/Game.h"

namespace bg::automation {

namespace {

// Conditions of `until` without an argument, and those with one (a name).
constexpr std::array<const char*, 9> kPlainConditions = {
    "myturn", "choosing", "waiting", "ended", "verified", "menu", "playing", "joincode", "cube"};
// The cube panel's buttons: a person here doubles or throws, takes or passes.
constexpr std::array<const char*, 4> kCubeButtons = {"DoubleButton", "RollButton", "TakeButton",
                                                     "PassButton"};
// Accepted only in the three-argument form of `until`, where Until takes the name from the middle
// argument.
constexpr std::array<const char*, 2> kNamedConditions = {"shown", "screen"};

template <std::size_t N>
bool OneOf(const std::array<const char*, N>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// An empty text gives no parts, and a trailing comma adds none: "a," gives just "a". A doubled
// comma does leave an empty part, "a,,b" giving "a", "" and "b", and Until refuses that as an
// unknown condition.
std::vector<std::string> SplitCommas(const std::string& text) {
    std::vector<std::string> parts;
    std::stringstream in(text);
    std::string part;
    while (std::getline(in, part, ',')) {
        parts.push_back(part);
    }
    return parts;
}

}  // namespace

// One argument that ParseSeconds accepts is required; a wrong count and a bad number both end as
// nullopt and share the usage message.
void Automation::Wait(const std::vector<std::string>& args) {
    const auto seconds = args.size() == 1 ? ParseSeconds(args[0]) : std::nullopt;
    if (!seconds) {
        Fail("usage: wait SECONDS");
        return;
    }
    pending_ = Pending{"wait", clock_(), *seconds, {}, {}, false, false};
}

// The last argument is the time limit in both forms. The line is built up in a local Pending and
// checked completely before pending_ is assigned, so a refused line does not start a wait here.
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
    // The argument count picks the form: `until screen menu 10` has three and tests one named
    // condition, while `until myturn,ended 30` has two and tests a list of plain ones. The two
    // kinds cannot be mixed in one list.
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

// The argument matters only to "shown" and "screen"; a condition that matches no branch gives
// false. A name added to the condition tables needs a branch here, or waiting for it never
// succeeds.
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
    // The screen name alone is not enough: the first option button must also be reachable by a
    // tap, so a menu that is still covered does not count.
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
    if (condition == "cube") {
        return std::any_of(kCubeButtons.begin(), kCubeButtons.end(), [this](const char* name) {
            return inspector_.TappableNamed(name).has_value();
        });
    }
    if (condition == "shown") {
        return inspector_.TappableNamed(argument).has_value();
    }
    return condition == "screen" && inspector_.Screen() == argument;
}

// Conditions are tried in the order they were written and the first that holds is returned. With
// "ended,myturn" and both true, the answer is "ended".
std::optional<std::string> Automation::MetCondition(const Pending& until) const {
    for (const std::string& condition : until.conditions) {
        if (Holds(condition, until.argument)) {
            return condition;
        }
    }
    return std::nullopt;
}

}  // namespace bg::automation
