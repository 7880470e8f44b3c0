/*
 * Chooses a move for player 2, whose checkers are negative counts moving up towards 24, and scores
 * positions from that side. A hit rule comes first, then a race rule, and otherwise the scores are
 * compared. Choosing and scoring call each other: a move is played on a scratch board, and while
 * dice remain the score is that of the chosen follow-up, until the dice run out or no move is
 * left. The caller's board is not changed, and the move list passed in must not be empty.
 */
#include "ReferenceComputerPlayer.h"

#include <cstdlib>

namespace bg {

std::size_t ReferenceComputerPlayer::AISelectIndex(const Board& board,
                                                   const std::vector<Move>& validMoves) {
    if (ExposedPoints(board, 12) == 0) {
        for (std::size_t i = 0; i < validMoves.size(); ++i) {
            if (validMoves[i].isHit && validMoves[i].moveToPosition <= 11) {
                return i;
            }
        }
    }
    const int last = GetIndexOfLastChecker(board);
    // With no checker on the points last is 24, which fails the limit of 17, so the race rule is
    // skipped.
    if (!EnemyInFront(board, last) && last <= 17) {
        for (std::size_t i = 0; i < validMoves.size(); ++i) {
            if (validMoves[i].checkerIndex == last) {
                return i;
            }
        }
    }
    std::size_t best = 0;
    int bestScore = GetBoardScoreAfterMove(board, validMoves[0]);
    for (std::size_t i = 1; i < validMoves.size(); ++i) {
        const int score = GetBoardScoreAfterMove(board, validMoves[i]);
        if (score > bestScore) {
            best = i;
            bestScore = score;
        }
    }
    return best;
}

int ReferenceComputerPlayer::GetBoardScoreAfterMove(const Board& board2Copy, const Move& move) {
    Board scratch;
    // GetValidMoves lists moves for the side whose turn it is, so the follow-up search needs
    // player 2 to move here.
    scratch.player1Turn = false;
    scratch.points = board2Copy.points;
    scratch.bearCount = board2Copy.bearCount;
    scratch.checkersOnBar = board2Copy.checkersOnBar;
    scratch.GetBoardAfterMove(move, scratch);
    return GetBoardScore(scratch, move.diceValuesLeft);
}

int ReferenceComputerPlayer::GetBoardScore(const Board& board,
                                           const std::vector<int>& diceValuesLeft) {
    // Dice that cannot be played fall through to the static score below.
    if (!diceValuesLeft.empty()) {
        const std::vector<Move> moves = board.GetValidMoves(diceValuesLeft);
        if (!moves.empty()) {
            const Move& chosen = moves[AISelectIndex(board, moves)];
            return GetBoardScoreAfterMove(board, chosen);
        }
    }
    const int last = GetIndexOfLastChecker(board);
    int score = 0;
    for (int i = 0; i < 24; ++i) {
        const int v = board.points[i];
        if (v < 0) {
            if (v == -1 && EnemyInFront(board, i)) {
                score -= 2;
            }
            if (i < 18) {
                score += std::abs(v) * (i - 18);
            } else if (v == -1 && board.checkersOnBar[0] >= 1) {
                score -= 5 * board.checkersOnBar[0];
            }
            // A lone checker with a white one ahead pays its index on top of the 2 above: on 10 it
            // costs 2 + 10, plus 8 for the distance to 18.
            if (v == -1 && EnemyInFront(board, i)) {
                score -= i;
            }
        }
        if (last <= 17 && i >= 18 && v <= -2) {
            score += 8;
        }
    }
    return score + 15 * board.bearCount[1];
}

int ReferenceComputerPlayer::GetIndexOfLastChecker(const Board& board) {
    // Checkers on the bar are not seen, so the rearmost one is judged by the points alone.
    for (int i = 0; i < 24; ++i) {
        if (board.points[i] < 0) {
            return i;
        }
    }
    return 24;
}

bool ReferenceComputerPlayer::EnemyInFront(const Board& board, int index) {
    if (index > 23) {
        return false;
    }
    for (int i = index; i < 24; ++i) {
        if (board.points[i] > 0) {
            return true;
        }
    }
    return false;
}

int ReferenceComputerPlayer::ExposedPoints(const Board& board, int fromIndex) {
    if (fromIndex > 23) {
        return 0;
    }
    int blots = 0;
    for (int i = fromIndex; i < 24; ++i) {
        if (board.points[i] == -1) {
            ++blots;
        }
    }
    return blots;
}

}  // namespace bg
