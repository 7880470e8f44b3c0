/*
 * Builds setups for the three types of match and judges whether a setup holds together. The makers
 * fill in type, kinds, names and levels and leave the length at its default, and WithLength gives
 * a copy with another one. None of them checks anything, so a setup filled field by field, as
 * MatchText does from a saved match, needs Valid before a match is built on it.
 */
#include "game/match/MatchSetup.h"

#include <algorithm>
#include <utility>

namespace bg {

MatchSetup MatchSetup::AgainstComputer(std::string name, std::string computerName,
                                       ComputerLevel level) {
    MatchSetup setup;
    setup.gameOption = GameType::OnePlayer;
    setup.players[0] = {PlayerKind::Person, std::move(name), ComputerLevel::Normal};
    setup.players[1] = {PlayerKind::Computer, std::move(computerName), level};
    return setup;
}

MatchSetup MatchSetup::TwoHere(std::string name1, std::string name2) {
    MatchSetup setup;
    setup.gameOption = GameType::TwoPlayer;
    setup.players[0] = {PlayerKind::Person, std::move(name1), ComputerLevel::Normal};
    setup.players[1] = {PlayerKind::Person, std::move(name2), ComputerLevel::Normal};
    return setup;
}

// Names go by side, kinds by device: with `host` false, side 0 is Remote with name1 and side 1 is
// Person with name2. The names therefore keep the same order on both devices.
MatchSetup MatchSetup::Online(bool host, bool isLan, std::string name1, std::string name2) {
    MatchSetup setup;
    setup.gameOption = GameType::MultiPlayer;
    setup.isLan = isLan;
    setup.players[0] = {host ? PlayerKind::Person : PlayerKind::Remote, std::move(name1),
                        ComputerLevel::Normal};
    setup.players[1] = {host ? PlayerKind::Remote : PlayerKind::Person, std::move(name2),
                        ComputerLevel::Normal};
    return setup;
}

ComputerLevel MatchSetup::ComputersLevel() const {
    const MatchPlayer& computer = players[1];
    return computer.kind == PlayerKind::Computer ? computer.level : ComputerLevel::Normal;
}

bool MatchSetup::Valid() const {
    const PlayerKind a = players[0].kind;
    const PlayerKind b = players[1].kind;
    // A side without a computer must keep the level Normal; a person marked with another level
    // makes the setup invalid.
    const bool levelsOfComputersOnly =
        (a == PlayerKind::Computer || players[0].level == ComputerLevel::Normal) &&
        (b == PlayerKind::Computer || players[1].level == ComputerLevel::Normal);
    const bool lengthKnown =
        std::find(kLengths.begin(), kLengths.end(), matchLength) != kLengths.end();
    if (!levelsOfComputersOnly || !lengthKnown || (isLan && gameOption != GameType::MultiPlayer)) {
        return false;
    }
    switch (gameOption) {
        case GameType::OnePlayer:
            return a == PlayerKind::Person && b == PlayerKind::Computer;
        case GameType::TwoPlayer:
            return a == PlayerKind::Person && b == PlayerKind::Person;
        case GameType::MultiPlayer:
            return (a == PlayerKind::Person && b == PlayerKind::Remote) ||
                   (a == PlayerKind::Remote && b == PlayerKind::Person);
    }
    // Reached only when gameOption holds a number that names no GameType.
    return false;
}

// The length is taken as given: WithLength(4) returns a setup that Valid refuses.
MatchSetup MatchSetup::WithLength(int length) const {
    MatchSetup setup = *this;
    setup.matchLength = length;
    return setup;
}

}  // namespace bg
