/*
 * Plays whole games from a seeded generator and records the positions in which player 2 has to
 * move. Collect calls PlayGame until it has enough; PlayGame rolls, lists the moves, asks the
 * chooser for an index and applies that move until none is left. Collect's chooser records the
 * position first and then answers through ComputerChoice. One generator supplies the starting side
 * and the rolls, so its draws must keep their order for a seed to repeat the same games.
 */
#include "SelfPlayCorpus.h"

#include <algorithm>

namespace bg {

namespace {

constexpr int kMaxTurns = 2000;  // a game that long is stuck; end it

// Negative indexes stand for no point and stay as they are; points are reversed, so 0 becomes 23
// and 5 becomes 18.
int MirroredIndex(int index) {
    return index < 0 ? index : 23 - index;
}

}  // namespace

int SelfPlayCorpus::RollDie(std::mt19937& rng) {
    // Takes the raw output modulo 6, because std::uniform_int_distribution may give different
    // values in different standard libraries.
    return static_cast<int>(rng() % 6) + 1;
}

std::vector<int> SelfPlayCorpus::Roll(std::mt19937& rng) {
    // Two statements fix which die is drawn first.
    const int a = RollDie(rng);
    const int b = RollDie(rng);
    if (a == b) {
        return {a, a, a, a};
    }
    return {a, b};
}

Board SelfPlayCorpus::Mirrored(const Board& board) {
    Board mirrored = board;
    for (int i = 0; i < 24; ++i) {
        // The sign marks the owner, so it flips with the reversal: 2 on point 23 becomes -2 on
        // point 0.
        mirrored.points[i] = -board.points[23 - i];
    }
    mirrored.checkersOnBar = {board.checkersOnBar[1], board.checkersOnBar[0]};
    mirrored.bearCount = {board.bearCount[1], board.bearCount[0]};
    mirrored.player1Turn = !board.player1Turn;
    return mirrored;
}

std::size_t SelfPlayCorpus::ComputerChoice(const Board& board, const std::vector<int>& dice,
                                           const std::vector<Move>& moves) {
    const auto indexOf = [&moves](const Move& move) {
        return static_cast<std::size_t>(std::find(moves.begin(), moves.end(), move) -
                                        moves.begin());
    };
    if (!board.player1Turn) {
        return indexOf(board.AISelectMove(board, moves));
    }
    const Board mirrored = Mirrored(board);
    const Move chosen = mirrored.AISelectMove(mirrored, mirrored.GetValidMoves(dice));
    // Mapped back to the real board's points, so that the move can be found in `moves` by
    // equality.
    return indexOf(Move(MirroredIndex(chosen.checkerIndex), MirroredIndex(chosen.moveToPosition),
                        chosen.isHit, chosen.diceValuesLeft, chosen.moveType));
}

int SelfPlayCorpus::PlayGame(std::mt19937& rng, const Chooser& choose,
                             const std::function<void(const Board&)>& afterMove) {
    Board board;
    board.player1Turn = RollDie(rng) <= 3;
    for (int turn = 1; turn <= kMaxTurns; ++turn) {
        std::vector<int> dice = Roll(rng);
        std::vector<Move> moves = board.GetValidMoves(dice);
        while (!moves.empty()) {
            const std::size_t chosen = choose(board, dice, moves);
            // A copy, since `moves` is replaced below while the move's remaining dice are still
            // needed. An index past the end throws here.
            const Move move = moves.at(chosen);
            if (board.ApplyMove(move)) {
                afterMove(board);
                return turn;
            }
            afterMove(board);
            dice = move.diceValuesLeft;
            moves = board.GetValidMoves(dice);
        }
        board.player1Turn = !board.player1Turn;
    }
    return kMaxTurns;
}

std::vector<SelfPlayCorpus::Decision> SelfPlayCorpus::Collect(std::uint32_t seed,
                                                              std::size_t count) {
    std::mt19937 rng(seed);
    std::vector<Decision> decisions;
    decisions.reserve(count);
    const Chooser recordAndChoose = [&decisions, count](const Board& board,
                                                        const std::vector<int>& dice,
                                                        const std::vector<Move>& moves) {
        // The last game is played to its end, so the size check keeps later decisions out and the
        // result at exactly `count`.
        if (!board.player1Turn && decisions.size() < count) {
            decisions.push_back(Decision{board, dice, moves});
        }
        return ComputerChoice(board, dice, moves);
    };
    while (decisions.size() < count) {
        PlayGame(rng, recordAndChoose, [](const Board&) {});
    }
    return decisions;
}

}  // namespace bg
