/*
 * Chooses a move by its effect on the board when a gammon is at stake, and otherwise leaves the
 * choice to computer_. Choose tests for saving a gammon first, then for racing to win one, and
 * ranks the board each move would leave. ChooseLowest keeps the best-ranked moves and lets
 * computer_ decide between them.
 */
#include "rules/match/NormalMatchMover.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace bg {

namespace {

constexpr int kHomePoints = 6;
// The farthest point is 18 pips from home (index 23 for side 0, index 0 for side 1), and the bar
// lies one pip beyond it.
constexpr int kBarPipsToHome = 19;

// How far the point at `index` lies outside side `side`'s home board, in pips.
int PipsFromHome(int index, int side) {
    // Home is indexes 0 to 5 for side 0 and 18 to 23 for side 1. Index 7 is 2 pips out for side 0
    // and 11 for side 1.
    return side == 0 ? std::max(0, index - (kHomePoints - 1))
                     : std::max(0, (Board::kPointCount - kHomePoints) - index);
}

bool AllHomeOrOff(const Board& board, int side) {
    if (board.checkersOnBar[side] > 0) {
        return false;
    }
    // Side 1's checkers are stored as negative counts; the sign makes the side's own counts
    // positive.
    const int sign = side == 0 ? 1 : -1;
    for (int i = 0; i < Board::kPointCount; ++i) {
        if (board.points[i] * sign > 0 && PipsFromHome(i, side) > 0) {
            return false;
        }
    }
    return true;
}

// Whether the sides have passed each other: no checker on the bar, and every checker of
// side 0 (which moves down the points) below every checker of side 1.
bool PastEachOther(const Board& board) {
    if (board.checkersOnBar[0] > 0 || board.checkersOnBar[1] > 0) {
        return false;
    }
    // The starting values lie outside the board, so a side with no checkers on the points counts
    // as past the other.
    int highestOfSide0 = -1;
    int lowestOfSide1 = Board::kPointCount;
    for (int i = 0; i < Board::kPointCount; ++i) {
        if (board.points[i] > 0) {
            highestOfSide0 = i;
        } else if (board.points[i] < 0 && lowestOfSide1 == Board::kPointCount) {
            lowestOfSide1 = i;
        }
    }
    return highestOfSide0 < lowestOfSide1;
}

}  // namespace

// Counts only the pips needed to bring every checker home, so it is 0 once all are there. For side
// 0, one checker on the bar and two on index 7 make 19 + 2 * 2 = 23.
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
    // One checker off already rules out losing a gammon, so this holds only until the mover's
    // first; the other side must have all its checkers home or off.
    return values.loseGammon < values.loseSingle && board.bearCount[mover] == 0 &&
           AllHomeOrOff(board, 1 - mover);
}

bool NormalMatchMover::RacesForGammon(const Board& board, const OutcomeValues& values) {
    const int mover = board.player1Turn ? 0 : 1;
    return values.winGammon > values.winSingle && board.bearCount[1 - mover] == 0 &&
           PastEachOther(board);
}

std::size_t NormalMatchMover::Choose(const Board& board, const std::vector<int>& diceValuesLeft,
                                     const std::vector<Move>& validMoves) {
    const int mover = board.player1Turn ? 0 : 1;
    // Works on a copy, so each move is ranked from the same starting position.
    const auto after = [&](const Move& move) {
        Board next = board;
        next.ApplyMove(move);
        return next;
    };
    // ChooseLowest needs at least one move, because it indexes its list of ties with computer_'s
    // answer.
    if (validMoves.empty()) {
        return computer_.Choose(board, diceValuesLeft, validMoves);
    }
    if (SavesGammon(board, values_)) {
        // Fewest pips to home first, then a checker off.
        return ChooseLowest(board, diceValuesLeft, validMoves, [&](const Move& move) {
            const Board next = after(move);
            // The lowest rank wins, so the count of checkers off is negated: (3, -1) beats (3, 0).
            return std::pair(PipsToHome(next, mover), -next.bearCount[mover]);
        });
    }
    if (RacesForGammon(board, values_)) {
        // The most checkers off first, then the fewest pips to home.
        return ChooseLowest(board, diceValuesLeft, validMoves, [&](const Move& move) {
            const Board next = after(move);
            return std::pair(-next.bearCount[mover], PipsToHome(next, mover));
        });
    }
    return computer_.Choose(board, diceValuesLeft, validMoves);
}

template <typename Rank>
std::size_t NormalMatchMover::ChooseLowest(const Board& board,
                                           const std::vector<int>& diceValuesLeft,
                                           const std::vector<Move>& validMoves, const Rank& rank) {
    // The first component is the largest int, so the first move's rank replaces this start value.
    std::pair best(std::numeric_limits<int>::max(), 0);
    std::vector<Move> equal;
    for (const Move& move : validMoves) {
        const auto moveRank = rank(move);
        // A better rank empties the list and then falls through to the equality test, which adds
        // the move itself.
        if (moveRank < best) {
            best = moveRank;
            equal.clear();
        }
        if (moveRank == best) {
            equal.push_back(move);
        }
    }
    const Move chosen = equal[computer_.Choose(board, diceValuesLeft, equal)];
    // computer_ answered with an index into the ties, so the move is looked up again to return its
    // index in validMoves; of identical moves the first is given.
    return static_cast<std::size_t>(std::find(validMoves.begin(), validMoves.end(), chosen) -
                                    validMoves.begin());
}

}  // namespace bg
