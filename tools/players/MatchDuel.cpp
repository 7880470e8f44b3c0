/*
 * Plays whole matches with the doubling cube and tallies them by level. A match is a loop of games
 * that feeds each result into the score until the score says it is over; a game alternates cube
 * decisions, throws and moves, recording each as it happens. One random generator runs through the
 * whole match, so a change in the number or order of throws alters everything after it. Matches
 * run in parallel into separate slots and are counted afterwards on the calling thread.
 */
#include "MatchDuel.h"

#include <optional>
#include <random>
#include <vector>

#include "ParallelFor.h"
#include "Seats.h"
#include "Seeds.h"
#include "rules/PlayTurn.h"
#include "rules/match/DoublingCube.h"
#include "rules/match/MatchScore.h"
#include "rules/match/StandardMoves.h"

namespace bg {

namespace {

// A throw of 3 and 3 becomes four threes; 5 and 2 stays two values in the order thrown.
std::vector<int> Values(const std::array<int, 2>& dice) {
    return dice[0] == dice[1] ? std::vector<int>{dice[0], dice[0], dice[0], dice[0]}
                              : std::vector<int>{dice[0], dice[1]};
}

// One game of the match; nullopt when it gets stuck.
std::optional<GameResult> PlayOneGame(std::array<CubePlayer*, 2> players, const MatchScore& score,
                                      std::mt19937_64& rng, GameRecord& game) {
    Board board;
    DoublingCube cube;
    std::array<int, 2> dice{};
    // The dice start as two zeros, hence equal, so at least one throw is made. Ties are thrown
    // again: 4-4 then 2-5 lets side 1 begin with 2 and 5.
    while (dice[0] == dice[1]) {
        dice = {RollDie(rng), RollDie(rng)};
    }
    int side = dice[0] > dice[1] ? 0 : 1;
    const MoveLister inForce = [&score](const Board& b, const std::vector<int>& values) {
        return MovesInForce(b, values, score.Rule());
    };
    for (int turn = 0; turn < MatchDuel::kMaxTurns; ++turn) {
        // Set before the cube is offered, because the players read the side on roll from the
        // board, the taker included.
        board.player1Turn = side == 0;
        if (turn > 0) {
            // The player is asked only once the cube rules allow a double. Turn 0 skips this block
            // and keeps the opening dice.
            if (cube.CanDouble(side, side, score) == CubeRefusal::None &&
                players[side]->Doubles(board, score, cube)) {
                cube.Double(side, side, score);
                game.actions.push_back(RecordedAction::Cube(RecordedAction::Kind::Double, side));
                if (!players[1 - side]->Takes(board, score, cube)) {
                    game.actions.push_back(
                        RecordedAction::Cube(RecordedAction::Kind::Pass, 1 - side));
                    // A pass ends the game before any dice are thrown, so the record closes with
                    // the pass.
                    return cube.Pass(1 - side);
                }
                cube.Take(1 - side);
                game.actions.push_back(RecordedAction::Cube(RecordedAction::Kind::Take, 1 - side));
            }
            dice = {RollDie(rng), RollDie(rng)};
        }
        // Comes after the cube exchange, so that the mover weighs outcomes at the cube value just
        // taken.
        players[side]->StartTurn(score, cube, side);
        std::vector<Move> played;
        const bool won = PlayTurn(
            board, Values(dice), players[side]->Mover(),
            [&played](const Move& move, const Board&) { played.push_back(move); }, inForce);
        // Recorded before the win is tested, otherwise the deciding throw would be lacking from
        // the record.
        game.actions.push_back(RecordedAction::Roll(side, dice, std::move(played)));
        if (won) {
            return GameResult::BorneOff(board, side, cube.Value());
        }
        side = 1 - side;
    }
    return std::nullopt;
}

}  // namespace

MatchDuel::Played MatchDuel::PlayMatch(CubePlayer& player1, CubePlayer& player2, int length,
                                       std::uint64_t seed, std::uint64_t index) {
    // The halved index gives both matches of a pair one seed: 6 and 7 both use 3.
    std::mt19937_64 rng(SplitMix(seed ^ SplitMix(index / 2)));
    Played played;
    played.record.length = length;
    MatchScore score(length);
    while (!score.Over()) {
        GameRecord& game = played.record.games.emplace_back();
        game.scoreBefore = score.Score();
        game.crawford = score.IsCrawfordGame();
        const std::optional<GameResult> result =
            PlayOneGame({&player1, &player2}, score, rng, game);
        // A stuck game abandons the match: the winner stays -1 and the last game in the record has
        // no result.
        if (!result) {
            return played;
        }
        game.result = result;
        score.Record(*result);
    }
    played.winner = score.Winner();
    return played;
}

MatchDuel::Result MatchDuel::Run(Level first, Level second, const Evaluators& evaluators,
                                 int length, std::uint64_t matches, std::uint64_t seed,
                                 int threads) {
    std::vector<Played> results(matches);
    ParallelFor(matches, threads, [&](std::uint64_t m) {
        const bool swapped = SeatsSwapped(m);
        auto a = MakeCubePlayer(first, evaluators);
        auto b = MakeCubePlayer(second, evaluators);
        Played played =
            swapped ? PlayMatch(*b, *a, length, seed, m) : PlayMatch(*a, *b, length, seed, m);
        // Turns the winning seat into a level: seat 0 in a swapped match is level 1, while -1
        // stays -1.
        played.winner = LevelInSeat(played.winner, swapped);
        results[m] = std::move(played);
    });
    Result result;
    for (const Played& played : results) {
        // Must come before the winner is used as an index, since -1 would lie outside the array.
        // Games and doubles of such matches are left out too.
        if (played.winner < 0) {
            ++result.unfinished;
            continue;
        }
        ++result.wins[static_cast<std::size_t>(played.winner)];
        result.games += played.record.games.size();
        for (const GameRecord& game : played.record.games) {
            for (const RecordedAction& action : game.actions) {
                result.doubles += action.kind == RecordedAction::Kind::Double ? 1 : 0;
                result.passes += action.kind == RecordedAction::Kind::Pass ? 1 : 0;
            }
        }
    }
    return result;
}

}  // namespace bg
