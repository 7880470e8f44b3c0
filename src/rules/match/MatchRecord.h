// MatchRecord: what happened in a match, game by game: each throw with the moves
// played, each double and its answer, and how each game ended. Match files are written
// from it and read back into it; a review walks it.
//
// A game's actions come in the order they happened. The cube's value at any point
// follows from them (it starts at 1 and each take doubles it); the board follows from
// replaying the moves, each of which is a move of the list in force for its position.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "rules/Move.h"
#include "rules/match/GameResult.h"

namespace bg {

struct RecordedAction {
    enum class Kind { Roll, Double, Take, Pass };

    Kind kind = Kind::Roll;
    int side = 0;               // 0 player 1, 1 player 2
    std::array<int, 2> dice{};  // Roll: the two dice as thrown (the opening: player 1's first)
    std::vector<Move> moves;    // Roll: the moves played, none when none could be

    static RecordedAction Roll(int side, std::array<int, 2> dice, std::vector<Move> moves) {
        return {Kind::Roll, side, dice, std::move(moves)};
    }
    static RecordedAction Cube(Kind kind, int side) { return {kind, side, {}, {}}; }

    bool operator==(const RecordedAction&) const = default;
};

struct GameRecord {
    std::array<int, 2> scoreBefore{};  // the match score when the game began
    bool crawford = false;             // the Crawford game: no cube
    std::vector<RecordedAction> actions;
    std::optional<GameResult> result;  // none while the game is still on (or was left)

    bool operator==(const GameRecord&) const = default;
};

struct MatchRecord {
    int length = 1;  // 1: a single game
    std::array<std::string, 2> names;
    std::vector<GameRecord> games;

    bool operator==(const MatchRecord&) const = default;
};

}  // namespace bg
