/*
 * Writes the animation speed as a line of its own before the match text, and reads the two back.
 * Parse settles the speed line first and hands what follows its newline to MatchText.
 */
#include "game/save/SavedMatch.h"

#include "game/match/MatchText.h"

namespace bg {
namespace {

// Write indexes this by the enum's value and Parse compares by position, so a new speed needs a
// word here and a branch in Parse.
constexpr std::string_view kSpeedWords[] = {"normal", "fast"};  // AnimationSpeed order

}  // namespace

std::string SavedMatchText::Write(const SavedMatch& saved) {
    return "speed " + std::string(kSpeedWords[static_cast<int>(saved.speed)]) + "\n" +
           MatchText::Write(saved.match);
}

SavedMatch SavedMatchText::Parse(std::string_view text) {
    const auto newline = text.find('\n');
    const std::string_view first = text.substr(0, newline);
    constexpr std::string_view kSpeed = "speed ";
    // A text without a newline has no match after the speed, so it is refused too. substr shortens
    // itself on a short line, so the comparison simply fails.
    if (newline == std::string_view::npos || first.substr(0, kSpeed.size()) != kSpeed) {
        throw MatchTextError("line 1: the animation speed is missing");
    }
    SavedMatch saved;
    const std::string_view word = first.substr(kSpeed.size());
    if (word == kSpeedWords[0]) {
        saved.speed = AnimationSpeed::Normal;
    } else if (word == kSpeedWords[1]) {
        saved.speed = AnimationSpeed::Fast;
    } else {
        throw MatchTextError("line 1: no animation speed '" + std::string(word) + "'");
    }
    saved.match = MatchText::Parse(text.substr(newline + 1));
    return saved;
}

}  // namespace bg
