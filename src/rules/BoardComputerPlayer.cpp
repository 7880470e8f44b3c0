// The computer player's operations of Board. The computer always plays player 2:
// negative counts are its own checkers, positive counts the opponent's.
#include "rules/AISearch.h"
#include "rules/Board.h"

namespace bg {

namespace {

constexpr int kHomeFirst = 18;  // player 2's home board is 18..23
constexpr int kLastOutsideHome = 17;
constexpr int kHomePointBonus = 8;
constexpr int kBorneOffBonus = 15;
constexpr int kExposedPenalty = 2;
constexpr int kBarPressurePenalty = 5;

}  // namespace

Move Board::AISelectMove(const Board& board, const std::vector<Move>& validMoves) const {
    AISearch search;
    return validMoves[search.SelectIndex(board, validMoves)];
}

int Board::GetBoardScoreAfterMove(const Board& board2Copy, const Move& move, AISearch& search) {
    Board scratch = board2Copy;
    scratch.player1Turn = false;
    scratch.GetBoardAfterMove(move, scratch);
    return GetBoardScore(scratch, move.diceValuesLeft, search);
}

int Board::GetBoardScore(const Board& board, const std::vector<int>& diceValuesLeft,
                         AISearch& search) {
    if (!diceValuesLeft.empty()) {
        return search.Score(board, AISearch::Dice::From(diceValuesLeft));
    }

    // EnemyInFront(board, i) is true exactly for i up to the highest player-1 point, and
    // no player-2 checker stands below the rearmost one, so the walk starts there.
    int highestEnemy = -1;
    for (int i = kPointCount - 1; i >= 0; --i) {
        if (board.points[i] > 0) {
            highestEnemy = i;
            break;
        }
    }
    const int last = GetIndexOfLastChecker(board);
    const bool homePointsCount = last <= kLastOutsideHome;
    const int barPenalty = kBarPressurePenalty * board.checkersOnBar[0];

    int score = 0;
    for (int i = last; i < kPointCount; ++i) {
        const int v = board.points[i];
        if (v >= 0) {
            continue;
        }
        const bool blot = v == -1;
        if (blot && i <= highestEnemy) {
            score -= kExposedPenalty + i;
        }
        if (i < kHomeFirst) {
            score += -v * (i - kHomeFirst);
        } else if (blot) {
            score -= barPenalty;
        } else if (homePointsCount) {
            score += kHomePointBonus;
        }
    }
    return score + kBorneOffBonus * board.bearCount[1];
}

int Board::GetIndexOfLastChecker(const Board& board) {
    for (int i = 0; i < kPointCount; ++i) {
        if (board.points[i] < 0) {
            return i;
        }
    }
    return kPointCount;
}

bool Board::EnemyInFront(const Board& board, int index) {
    for (int i = index; i < kPointCount; ++i) {
        if (board.points[i] > 0) {
            return true;
        }
    }
    return false;
}

int Board::ExposedPoints(const Board& board, int fromIndex) {
    int blots = 0;
    for (int i = fromIndex; i < kPointCount; ++i) {
        if (board.points[i] == -1) {
            ++blots;
        }
    }
    return blots;
}

}  // namespace bg
