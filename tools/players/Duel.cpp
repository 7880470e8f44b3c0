/*
 * Plays a series of games between two levels and counts how they end. The dice and the choosers'
 * seeds follow from the seed and the game's number, and every game writes to a slot of its own.
 * The tally is made only after the parallel part is over, so it needs no lock. WilsonInterval95
 * tells how far a win rate can be relied on.
 */
#include "Duel.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <vector>

#include "ParallelFor.h"
#include "Seats.h"
#include "Seeds.h"
#include "rules/PlayTurn.h"

namespace bg {

Duel::GameEnd Duel::PlayGame(MoveChooser& player1, MoveChooser& player2, std::uint64_t seed,
                             std::uint64_t index, GameRecord* record) {
    // Games 6 and 7 both give 3 here and so share their dice. Every turn draws two dice whatever
    // the players do, which keeps the rolls of such a pair in step.
    std::mt19937_64 rng(SplitMix(seed ^ SplitMix(index / 2)));
    Board board;
    int first = 0;
    int second = 0;
    while (first == second) {
        first = RollDie(rng);
        second = RollDie(rng);
    }
    board.player1Turn = first > second;
    std::vector<int> dice = {first, second};
    // Keeps the roll as thrown for the record: a double 4 is recorded as 4-4 but played as four
    // 4s.
    std::array<int, 2> thrown = {first, second};
    for (int turn = 0; turn < kMaxTurns; ++turn) {
        const int side = board.player1Turn ? 0 : 1;
        std::vector<Move> moves;
        const bool won = PlayTurn(board, dice, side == 0 ? player1 : player2,
                                  [record, &moves](const Move& move, const Board&) {
                                      if (record != nullptr) {
                                          moves.push_back(move);
                                      }
                                  });
        // Recorded before the test for a win, so the last turn is in the record too.
        if (record != nullptr) {
            record->actions.push_back(RecordedAction::Roll(side, thrown, std::move(moves)));
        }
        if (won) {
            if (record != nullptr) {
                record->result = GameResult::BorneOff(board, side, 1);
            }
            return {side, EndingOf(board, side)};
        }
        board.player1Turn = !board.player1Turn;
        // Braces evaluate from left to right, so the order of the two draws is fixed.
        thrown = {RollDie(rng), RollDie(rng)};
        dice = thrown[0] == thrown[1] ? std::vector<int>(4, thrown[0])
                                      : std::vector<int>{thrown[0], thrown[1]};
    }
    return {};
}

Duel::Result Duel::Run(Level first, Level second, const Evaluators& evaluators, std::uint64_t games,
                       std::uint64_t seed, int threads) {
    return Run(first, second, evaluators, evaluators, games, seed, threads);
}

Duel::Result Duel::Run(Level first, Level second, const Evaluators& firstEvaluators,
                       const Evaluators& secondEvaluators, std::uint64_t games, std::uint64_t seed,
                       int threads) {
    std::vector<GameEnd> ends(games);
    ParallelFor(games, threads, [&](std::uint64_t g) {
        const bool swapped = SeatsSwapped(g);
        // The second chooser's seed is mixed once more, so that the two do not draw the same
        // numbers.
        const std::uint64_t moverSeed = SplitMix(seed + g);
        auto a = MakeChooser(first, firstEvaluators, moverSeed);
        auto b = MakeChooser(second, secondEvaluators, SplitMix(moverSeed));
        GameEnd end = swapped ? PlayGame(*b, *a, seed, g) : PlayGame(*a, *b, seed, g);
        // PlayGame reports a seat, while the tally counts levels. In a swapped game a win by seat
        // 0 belongs to the second level, index 1.
        end.winner = LevelInSeat(end.winner, swapped);
        ends[g] = end;
    });
    Result result;
    for (const GameEnd& end : ends) {
        if (end.winner < 0) {
            ++result.unfinished;
            continue;
        }
        const auto level = static_cast<std::size_t>(end.winner);
        // Gammons and backgammons are counted as wins here and again in their own totals.
        ++result.wins[level];
        result.gammons[level] += end.ending == GameEnding::Gammon ? 1 : 0;
        result.backgammons[level] += end.ending == GameEnding::Backgammon ? 1 : 0;
    }
    return result;
}

// The Wilson score interval, which stays useful for few games or rates near 0 and 1. For 50 wins
// in 100 games it gives about 0.404 to 0.596. `wins` must not exceed `games`.
std::array<double, 2> WilsonInterval95(std::uint64_t wins, std::uint64_t games) {
    if (games == 0) {
        return {0.0, 1.0};
    }
    constexpr double z = 1.959963984540054;
    const double n = static_cast<double>(games);
    const double p = static_cast<double>(wins) / n;
    const double centre = (p + z * z / (2 * n)) / (1 + z * z / n);
    const double half = z * std::sqrt(p * (1 - p) / n + z * z / (4 * n * n)) / (1 + z * z / n);
    return {std::max(0.0, centre - half), std::min(1.0, centre + half)};
}

}  // namespace bg
