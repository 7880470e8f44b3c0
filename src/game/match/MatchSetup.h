// MatchSetup: what a match is before its first throw: the kind of match, its length, and who
// plays each side as seen from this device (a person here, the computer, or the other device
// online) with the name on its plate. Side 0 is player 1 (white), side 1 player 2 (black).
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "game/match/ComputerLevel.h"

namespace bg {

enum class GameType : std::int32_t { OnePlayer = 0, TwoPlayer = 1, MultiPlayer = 2 };

enum class PlayerKind : std::uint8_t {
    Person,    // taps the markers on this device
    Computer,  // the computer of `level`, on this device
    Remote,    // the other device of an online match
};

struct MatchPlayer {
    PlayerKind kind = PlayerKind::Person;
    std::string name;
    ComputerLevel level = ComputerLevel::Normal;  // a computer's level; Normal otherwise

    bool operator==(const MatchPlayer&) const = default;
};

struct MatchSetup {
    // The lengths a player may choose: the single game (the seed's game, no cube) or a
    // match to 3, 5, 7 or 11 points with the cube.
    static constexpr std::array<int, 5> kLengths = {1, 3, 5, 7, 11};

    GameType gameOption = GameType::OnePlayer;
    bool isLan = false;  // online: a private match arranged by join code
    std::array<MatchPlayer, 2> players;
    int matchLength = 1;  // points to win; 1 is the single game

    // Against the computer, which plays side 1.
    static MatchSetup AgainstComputer(std::string name, std::string computerName,
                                      ComputerLevel level);
    // Two people on this device.
    static MatchSetup TwoHere(std::string name1, std::string name2);
    // Online: the host plays side 0, the joining device side 1.
    static MatchSetup Online(bool host, bool isLan, std::string name1, std::string name2);

    // Whether the kinds of the two sides belong to `gameOption` (one person and the computer
    // on side 1, two people, or one person and the other device) and the length is one of
    // kLengths.
    bool Valid() const;
    // The level of the computer that plays side 1; Normal when no computer plays.
    ComputerLevel ComputersLevel() const;

    // The same setup to `length` points.
    MatchSetup WithLength(int length) const;

    bool operator==(const MatchSetup&) const = default;
};

}  // namespace bg
