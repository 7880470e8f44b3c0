// MatchScore: a match to `length` points, its score and where it stands in the
// Crawford rule.
//
// A match of length 1 is the single game: the seed's free move rule and no cube. In
// longer matches each game adds its points to the winner's score and the match ends
// when a side has `length` points or more. The Crawford rule: the first game after a
// side has reached length - 1 points (while the other has fewer) is played without
// the cube; the games after it ("post-Crawford") have the cube again.
#pragma once

#include <array>

#include "rules/match/GameResult.h"
#include "rules/match/StandardMoves.h"

namespace bg {

class MatchScore {
public:
    static constexpr int kSingleGame = 1;
    static constexpr int kLongestMatch = 25;  // lengths above are refused

    enum class Crawford {
        Before,  // no side has reached length - 1 yet
        Game,    // this game is the Crawford game: no cube
        After,   // post-Crawford
    };

    // A new match; lengths outside 1..kLongestMatch throw std::invalid_argument.
    explicit MatchScore(int length = kSingleGame);

    // A match as saved: checked as a whole, std::invalid_argument when it cannot be the
    // state of a match (a negative score, a Crawford stage the score does not allow...).
    static MatchScore Restore(int length, std::array<int, 2> points, Crawford crawford,
                              int gamesPlayed);

    int Length() const { return length_; }
    int Points(int side) const { return points_[side]; }
    const std::array<int, 2>& Score() const { return points_; }
    Crawford Stage() const { return crawford_; }
    int GamesPlayed() const { return gamesPlayed_; }

    bool IsSingleGame() const { return length_ == kSingleGame; }
    // Points `side` still needs (0 once it has won).
    int Away(int side) const;
    bool Over() const { return Winner() != -1; }
    // The side that has won the match, or -1.
    int Winner() const;
    bool IsCrawfordGame() const { return crawford_ == Crawford::Game; }
    // Whether the cube may be turned in the game now being played.
    bool CubeInPlay() const { return !IsSingleGame() && !IsCrawfordGame() && !Over(); }
    MoveRule Rule() const { return IsSingleGame() ? MoveRule::Free : MoveRule::Standard; }

    // Adds a finished game; the next game's Crawford stage follows from the new score.
    // Throws std::logic_error once the match is over.
    void Record(const GameResult& result);

    bool operator==(const MatchScore&) const = default;

private:
    int length_;
    std::array<int, 2> points_{};
    Crawford crawford_ = Crawford::Before;
    int gamesPlayed_ = 0;
};

}  // namespace bg
