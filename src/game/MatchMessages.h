// MatchMessages: what the two devices of an online match tell each other about the match,
// as the game sends and receives it: a throw, a chosen move, and in match play a double and
// its answer. Each carries the sender's mark
// (the host, which plays player 1, or the joining device); the online adapter writes them
// as the wire's texts and reads them back, so the game never sees the text.
#pragma once

#include <array>

namespace bg {

// A die that was not thrown: in the opening roll each device throws only its own die.
inline constexpr int kDieNotThrown = -1;

struct DiceMessage {
    bool fromHost = false;
    std::array<int, 2> dice{kDieNotThrown, kDieNotThrown};  // die 0 and die 1

    bool operator==(const DiceMessage&) const = default;
};

struct MoveMessage {
    bool fromHost = false;
    int moveIndex = 0;  // the chosen move's index in the sender's current list

    bool operator==(const MoveMessage&) const = default;
};

// Match play: the host tells the joining device the match's length and the score as each game
// begins (0-0 before the first), so that both play the same match and agree on its score.
struct ScoreMessage {
    int length = 1;
    std::array<int, 2> points{0, 0};  // player 1's and player 2's

    bool operator==(const ScoreMessage&) const = default;
};

// Match play: the sender's player doubles before its throw, or answers the other's double.
struct CubeMessage {
    enum class Kind { Double, Take, Pass };
    bool fromHost = false;
    Kind kind = Kind::Double;

    bool operator==(const CubeMessage&) const = default;
};

}  // namespace bg
