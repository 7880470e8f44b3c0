// MatchAction: one step of a match, as `Match::Apply` takes it and as its record keeps it.
// A match is its setup followed by these steps, in order; replaying them from the setup gives
// every state again. Each names what happened to the match, not how it was shown: the views
// decide when (after which wait or animation) each step is taken.
#pragma once

#include <array>
#include <cstdint>
#include <variant>

namespace bg {

// The mover's dice have come to rest. In the opening roll only the mover's own die counts
// (die 0 for player 1, die 1 for player 2); the other entry is ignored.
struct ThrowAction {
    std::array<int, 2> dice{0, 0};
    bool operator==(const ThrowAction&) const = default;
};

// The throw is taken: its legal moves are listed (or it allows none and is forfeited), or,
// in the opening roll, the die is recorded and the opening goes on or is decided.
struct ListMovesAction {
    bool operator==(const ListMovesAction&) const = default;
};

// The opening roll has been decided: the higher die starts, with both opening dice.
struct StartFirstTurnAction {
    bool operator==(const StartFirstTurnAction&) const = default;
};

// The mover chooses move `index` of the listed moves; it is carried out next.
struct MoveAction {
    int index = 0;
    bool operator==(const MoveAction&) const = default;
};

// The chosen move has been carried out: the board takes it.
struct FinishMoveAction {
    bool operator==(const FinishMoveAction&) const = default;
};

// The change of turn has been shown: the other side is to throw on this device, or, online,
// this device waits for the other device's throw (the board keeps its own side as the mover).
struct EndTurnAction {
    bool operator==(const EndTurnAction&) const = default;
};

// Online: the other device's throw has arrived; the turn passes to it.
struct RemoteTurnAction {
    bool operator==(const RemoteTurnAction&) const = default;
};

// Match play: the player about to throw offers to double (before the throw; online, the
// other device's player).
struct DoubleAction {
    bool operator==(const DoubleAction&) const = default;
};

// The other player takes the double: the cube doubles and goes to the taker's side.
struct TakeAction {
    bool operator==(const TakeAction&) const = default;
};

// The other player passes the double: the game ends at the cube's value before it.
struct DropAction {
    bool operator==(const DropAction&) const = default;
};

// The between-games card has been shown: the next game of the match begins.
struct NextGameAction {
    bool operator==(const NextGameAction&) const = default;
};

enum class LeaveReason : std::uint8_t {
    Abandoned,     // this device's player left (the back button, the app paused or closed)
    OpponentLeft,  // the other device left or its connection ended
    RulesBroken,   // the other device threw dice it was not dealt
};

// The match ends without a winner.
struct LeaveAction {
    LeaveReason reason = LeaveReason::Abandoned;
    bool operator==(const LeaveAction&) const = default;
};

using MatchAction = std::variant<ThrowAction, ListMovesAction, StartFirstTurnAction, MoveAction,
                                 FinishMoveAction, EndTurnAction, RemoteTurnAction, LeaveAction,
                                 DoubleAction, TakeAction, DropAction, NextGameAction>;

}  // namespace bg
