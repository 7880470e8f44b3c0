// The computer player's operations of Board. The computer always plays player 2:
// negative counts are its own checkers, positive counts the opponent's.
#include "rules/AISearch.h"
#include "rules/Board.h"
#include "rules/StaticScore.h"

namespace bg {

// Each decision gets a fresh search, so remembered scores end with the call. The result indexes
// the list unchecked, hence the need for a non-empty one.
Move Board::AISelectMove(const Board& board, const std::vector<Move>& validMoves) const {
    AISearch search;
    return validMoves[search.SelectIndex(board, validMoves)];
}

int Board::GetBoardScoreAfterMove(const Board& board2Copy, const Move& move, AISearch& search) {
    Board scratch = board2Copy;
    // Move generation takes its side from player1Turn, so the copy must name player 2 before any
    // remaining dice are played on it.
    scratch.player1Turn = false;
    scratch.GetBoardAfterMove(move, scratch);
    return GetBoardScore(scratch, move.diceValuesLeft, search);
}

int Board::GetBoardScore(const Board& board, const std::vector<int>& diceValuesLeft,
                         AISearch& search) {
    // Remaining dice go to the search to be played out; only a position with none left gets the
    // static score directly.
    if (!diceValuesLeft.empty()) {
        return search.Score(board, AISearch::Dice::From(diceValuesLeft));
    }

    return StaticScore(board).Total();
}

// The 24 returned for no checker lets a loop over the points that starts there run zero times.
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
