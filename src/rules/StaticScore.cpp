/*
 * Scores a final position for player 2 in one pass over the points, after fixing the facts that
 * concern the whole board, such as the highest opposing checker and player 2's rearmost one. While
 * a move leaves those facts alone, TotalAfter corrects the stored total at the points touched
 * instead of summing again. It does not check this itself, so IsQuiet must be asked first.
 */
#include "rules/StaticScore.h"

namespace bg {

namespace {

constexpr int kHomeFirst = 18;  // player 2's home board is 18..23
constexpr int kLastOutsideHome = 17;
constexpr int kHomePointBonus = 8;
constexpr int kBorneOffBonus = 15;
constexpr int kExposedPenalty = 2;
constexpr int kBarPressurePenalty = 5;

}  // namespace

StaticScore::StaticScore(const Board& board) : highestEnemy_(-1), last_(Board::kPointCount) {
    for (int i = Board::kPointCount - 1; i >= 0; --i) {
        if (board.points[i] > 0) {
            highestEnemy_ = i;
            break;
        }
    }
    for (int i = 0; i < Board::kPointCount; ++i) {
        if (board.points[i] < 0) {
            last_ = i;
            break;
        }
    }
    // This and homePointsCount_ must be set before the sum, because PointScore reads them.
    barPenalty_ = kBarPressurePenalty * board.checkersOnBar[0];
    homePointsCount_ = last_ <= kLastOutsideHome;
    total_ = kBorneOffBonus * board.bearCount[1];
    for (int i = last_; i < Board::kPointCount; ++i) {
        total_ += PointScore(i, board.points[i]);
    }
}

int StaticScore::PointScore(int index, int count) const {
    if (count >= 0) {
        return 0;
    }
    const bool blot = count == -1;
    int score = 0;
    // A blot on 10 with an enemy on 12 gets -(2 + 10) here and 10 - 18 = -8 below, -20 in all.
    if (blot && index <= highestEnemy_) {
        score -= kExposedPenalty + index;
    }
    if (index < kHomeFirst) {
        score += -count * (index - kHomeFirst);
    } else if (blot) {
        score -= barPenalty_;
    } else if (homePointsCount_) {
        score += kHomePointBonus;
    }
    return score;
}

bool StaticScore::IsQuiet(const Board& board, int checkerIndex, MoveType moveType,
                          bool isHit) const {
    // Entries must leave here, since their checkerIndex of -1 would index outside points below.
    if (isHit || moveType == MoveType::OffBar) {
        return false;
    }
    return checkerIndex != last_ || board.points[checkerIndex] <= -2;
}

int StaticScore::TotalAfter(const Board& board, int checkerIndex, int moveToPosition,
                            MoveType moveType) const {
    const int from = board.points[checkerIndex];
    // Player 2's counts are negative, so from + 1 means one checker fewer.
    int total = total_ - PointScore(checkerIndex, from) + PointScore(checkerIndex, from + 1);
    if (moveType == MoveType::Bear) {
        return total + kBorneOffBonus;
    }
    const int to = board.points[moveToPosition];
    return total - PointScore(moveToPosition, to) + PointScore(moveToPosition, to - 1);
}

}  // namespace bg
