#include "rules/match/NormalMatchMover.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace bg {

namespace {

constexpr int kHomePoints = 6;
constexpr int kBarPipsToHome = 19;

// How far the point at `index` lies outside side `side`'s home board, in pips.
int PipsFromHome(int index, int side) {
    return side == 0 ? std::max(0, index - (kHomePoints - 1))
                     : std::max(0, (Board::kPointCount - kHomePoints) - index);
}

bool AllHomeOrOff(const Board& board, int side) {
    if (board.checkersOnBar[side] > 0) {
        return false;
    }
    const int sign = side == 0 ? 1 : -1;
    for (int i = 0; i < Board::kPointCount; ++i) {
        if (board.points[i] * sign > 0 && PipsFromHome(i, side) > 0) {
            return false;
        }
    }
    return true;
}

}  // namespace

int NormalMatchMover::PipsToHome(const Board& board, int side) {
    const int sign = side == 0 ? 1 : -1;
    int pips = board.checkersOnBar[side] * kBarPipsToHome;
    for (int i = 0; i < Board::kPointCount; ++i) {
        if (board.points[i] * sign > 0) {
            pips += board.points[i] * sign * PipsFromHome(i, side);
        }
    }
    return pips;
}

bool NormalMatchMover::SavesGammon(const Board& board, const OutcomeValues& values) {
    const int mover = board.player1Turn ? 0 : 1;
    return values.loseGammon < values.loseSingle && board.bearCount[mover] == 0 &&
           AllHomeOrOff(board, 1 - mover);
}

std::size_t NormalMatchMover::Choose(const Board& board, const std::vector<int>& diceValuesLeft,
                                     const std::vector<Move>& validMoves) {
    if (validMoves.empty() || !SavesGammon(board, values_)) {
        return computer_.Choose(board, diceValuesLeft, validMoves);
    }
    // Fewest pips to home first, then a checker off.
    const int mover = board.player1Turn ? 0 : 1;
    const auto rank = [&](const Move& move) {
        Board after = board;
        after.ApplyMove(move);
        return std::pair(PipsToHome(after, mover), -after.bearCount[mover]);
    };
    std::pair best(std::numeric_limits<int>::max(), 0);
    std::vector<Move> equal;
    for (const Move& move : validMoves) {
        const auto moveRank = rank(move);
        if (moveRank < best) {
            best = moveRank;
            equal.clear();
        }
        if (moveRank == best) {
            equal.push_back(move);
        }
    }
    const Move chosen = equal[computer_.Choose(board, diceValuesLeft, equal)];
    return static_cast<std::size_t>(std::find(validMoves.begin(), validMoves.end(), chosen) -
                                    validMoves.begin());
}

}  // namespace bg
