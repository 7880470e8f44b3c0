/*
 * Keeps the score of a match and moves its Crawford stage on as games finish. Record adds a result
 * and derives the next stage from the new score, while Restore rebuilds a saved state and throws
 * if its parts contradict each other. Both rely on Winner, through Over, to tell whether the match
 * has ended.
 */
#include "rules/match/MatchScore.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace bg {

MatchScore::MatchScore(int length) : length_(length) {
    if (length < kSingleGame || length > kLongestMatch) {
        throw std::invalid_argument("match length " + std::to_string(length) + " is not 1 to " +
                                    std::to_string(kLongestMatch));
    }
}

MatchScore MatchScore::Restore(int length, std::array<int, 2> points, Crawford crawford,
                               int gamesPlayed) {
    // The constructor checks the length first, so the limits below are computed from a valid one.
    MatchScore score(length);
    // A game scores at most 3 x 64; no score can pass the length by more.
    constexpr int kMostPointsOfAGame = 3 * 64;
    for (const int p : points) {
        // Before its last game a side has at most length - 1, so the highest score possible is
        // length + 191.
        if (p < 0 || p >= length + kMostPointsOfAGame) {
            throw std::invalid_argument("match score " + std::to_string(p) + " out of range");
        }
    }
    if (gamesPlayed < 0 || (gamesPlayed == 0 && (points[0] > 0 || points[1] > 0))) {
        throw std::invalid_argument("match with points but no game played");
    }
    score.points_ = points;
    // Once the match is over its last stage stays as it was; before, the stage must be
    // the one the score gives.
    const int atMatchPointLess =
        (points[0] == length - 1 ? 1 : 0) + (points[1] == length - 1 ? 1 : 0);
    // The order of the tests matters: a single game never leaves Before, even when it is over. In
    // a match to 5, 4-2 fits Game or After, 4-4 only After, and 3-2 only Before.
    const bool fits = score.IsSingleGame()           ? crawford == Crawford::Before
                      : score.Over()                 ? true
                      : crawford == Crawford::Before ? atMatchPointLess == 0
                      : crawford == Crawford::Game   ? atMatchPointLess == 1
                                                     : atMatchPointLess >= 1;
    if (!fits) {
        throw std::invalid_argument("Crawford stage does not fit the score");
    }
    score.crawford_ = crawford;
    score.gamesPlayed_ = gamesPlayed;
    return score;
}

int MatchScore::Away(int side) const {
    return std::max(0, length_ - points_[side]);
}

int MatchScore::Winner() const {
    if (points_[0] >= length_) {
        return 0;
    }
    return points_[1] >= length_ ? 1 : -1;
}

void MatchScore::Record(const GameResult& result) {
    if (Over()) {
        throw std::logic_error("the match is already over");
    }
    points_[result.winner] += result.points;
    ++gamesPlayed_;
    // Returning here leaves the stage of the last game in place, which is what Restore accepts for
    // a finished match.
    if (Over() || IsSingleGame()) {
        return;
    }
    // Game is tested first so that the stage moves one step per call. In a match to 5, reaching
    // 4-2 sets Game; if the trailing side then wins a point, 4-3 sets After, and it stays After.
    if (crawford_ == Crawford::Game) {
        crawford_ = Crawford::After;
    } else if (crawford_ == Crawford::Before &&
               (points_[0] == length_ - 1 || points_[1] == length_ - 1)) {
        crawford_ = Crawford::Game;
    }
}

}  // namespace bg
