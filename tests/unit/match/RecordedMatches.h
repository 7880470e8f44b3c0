// Seeded matches played at random under the match rules, recorded as a MatchRecord:
// moves picked from the list in force, and now and then a double that is taken or
// passed, so the records hold redoubles, passes, gammons and Crawford games.
#pragma once

#include <cstdint>
#include <random>

#include "rules/match/DoublingCube.h"
#include "rules/match/MatchRecord.h"
#include "rules/match/MatchScore.h"

namespace bg {

// `gamesAtMost` stops a long match early, leaving its last game unfinished.
inline MatchRecord RandomMatch(std::uint64_t seed, int length, int gamesAtMost = 1000) {
    // Values are taken from the generator with %, not through a standard distribution, whose
    // results may differ between libraries.
    std::mt19937_64 rng(seed);
    const auto die = [&] { return static_cast<int>(rng() % 6) + 1; };
    MatchRecord record;
    record.length = length;
    record.names = {"Ann", "Bob"};
    MatchScore score(length);
    while (!score.Over()) {
        GameRecord& game = record.games.emplace_back();
        game.scoreBefore = score.Score();
        game.crawford = score.IsCrawfordGame();
        Board board;
        DoublingCube cube;
        std::array<int, 2> dice{};
        // The zeros get the loop started, and equal dice are thrown again. The higher die's side
        // begins and plays both: 3 and 5 give side 1 the first turn with 3-5.
        while (dice[0] == dice[1]) {
            dice = {die(), die()};
        }
        int side = dice[0] > dice[1] ? 0 : 1;
        // The count includes the game just added, so with gamesAtMost 1 this is the first game.
        const bool leftEarly = static_cast<int>(record.games.size()) == gamesAtMost;
        for (int turn = 0; !game.result; ++turn) {
            // Turns 0 to 11 are recorded and the game is returned without a result.
            if (leftEarly && turn == 12) {
                return record;
            }
            if (turn > 0) {
                dice = {die(), die()};
                // Turn 0 skips this: the opening dice are already thrown and no double comes
                // before them. The one-in-five draw is made only when doubling is allowed.
                if (cube.CanDouble(side, side, score) == CubeRefusal::None && rng() % 5 == 0) {
                    cube.Double(side, side, score);
                    game.actions.push_back(
                        RecordedAction::Cube(RecordedAction::Kind::Double, side));
                    // On turns 7 to 11 the record can thus end on a double nobody has answered.
                    if (leftEarly && turn > 6) {
                        return record;
                    }
                    if (rng() % 3 == 0) {
                        game.actions.push_back(
                            RecordedAction::Cube(RecordedAction::Kind::Pass, 1 - side));
                        // A pass ends the game before the turn's roll is recorded, so the dice
                        // drawn above go unused.
                        game.result = cube.Pass(1 - side);
                        break;
                    }
                    cube.Take(1 - side);
                    game.actions.push_back(
                        RecordedAction::Cube(RecordedAction::Kind::Take, 1 - side));
                }
            }
            board.player1Turn = side == 0;
            std::vector<int> values = dice[0] == dice[1]
                                          ? std::vector<int>{dice[0], dice[0], dice[0], dice[0]}
                                          : std::vector<int>{dice[0], dice[1]};
            std::vector<Move> played;
            std::vector<Move> moves = MovesInForce(board, values, score.Rule());
            while (!moves.empty()) {
                const Move move = moves[rng() % moves.size()];
                played.push_back(move);
                // The winning move is already in the list of played moves, and the break leaves
                // only the inner loop, so the final roll is still recorded below.
                if (board.ApplyMove(move)) {
                    game.result = GameResult::BorneOff(board, side, cube.Value());
                    break;
                }
                // Moves are listed again from the changed board and the values left. When none is
                // in force from the start, the roll is recorded with no moves.
                moves = move.diceValuesLeft.empty()
                            ? std::vector<Move>{}
                            : MovesInForce(board, move.diceValuesLeft, score.Rule());
            }
            game.actions.push_back(RecordedAction::Roll(side, dice, played));
            side = 1 - side;
        }
        // The result is set here: the turn loop ends only with one, and the early returns skip
        // this line.
        score.Record(*game.result);
    }
    return record;
}

}  // namespace bg
