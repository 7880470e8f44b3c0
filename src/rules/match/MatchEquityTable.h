// MatchEquityTable: each side's chance of winning a match from any score, computed by
// the project, and from it what each ending of a game is worth at a score and cube.
//
// Method (see docs/match-play.md): a game is played in the LiveCube model with the
// gammon rates below. Post-Crawford (the leader 1 away) the equities come from that
// model with the leader's cube of no use to it; the Crawford game is one game
// without a cube; at every other score the game is played with the cube in the middle,
// and each game's end leads to the score of the next game, whose equity the table
// already holds (scores are filled in the order of the points both sides still need).
//
// The gammon rates are measured with the project's own players: the strong player
// against itself in single games (`bgtool duel --p1 strong --p2 strong`), see
// docs/match-play.md for the command and the revision.
#pragma once

#include <array>
#include <vector>

#include "rules/GameOutcomes.h"
#include "rules/match/DoublingCube.h"
#include "rules/match/LiveCube.h"
#include "rules/match/MatchScore.h"

namespace bg {

class MatchEquityTable {
public:
    static constexpr int kMostAway = MatchScore::kLongestMatch;
    static constexpr GammonRates kMeasuredRates{0.199, 0.009};

    explicit MatchEquityTable(GammonRates rates = kMeasuredRates);

    // The table of the measured rates, computed on first use.
    static const MatchEquityTable& Measured();

    GammonRates Rates() const { return rates_; }

    // The chance that the side needing `away` points wins against one needing
    // `opponentAway`, at the start of a game with the cube in the middle; `stage` is
    // that game's Crawford stage (it matters only when one side is 1 away). 1 when
    // `away` is 0 or less, 0 when `opponentAway` is.
    double Equity(int away, int opponentAway, MatchScore::Crawford stage) const;

    // The chance of `side` at the start of the game now to be played.
    double Equity(const MatchScore& score, int side) const;

    // `side`'s chance at the start of the next game, once the game now played ends
    // with `winner` scoring `points`.
    double AfterGame(const MatchScore& score, int winner, int points, int side) const;

    // What each ending of the game now played is worth to `side` with the cube at
    // `cube`: its chance of winning the match afterwards. A single game plays to win.
    OutcomeValues Values(const MatchScore& score, int cube, int side) const;

    // The model of the game now played at `score`, seen by `side` as X, with what its
    // end leads to. The cube must be in play (not a single game, not the Crawford game).
    LiveCube GameModel(const MatchScore& score, int side) const;

private:
    // Equity of the side needing `away` at the next game after a game of `stage`.
    double Next(int away, int opponentAway, MatchScore::Crawford stage) const;
    double& Before(int away, int opponentAway);
    double Before(int away, int opponentAway) const;

    GammonRates rates_;
    std::vector<double> before_;                    // both 2 or more away, before Crawford
    std::array<double, kMostAway + 1> crawford_{};  // the leader (1 away) in the Crawford game
    std::array<double, kMostAway + 1> after_{};     // the leader (1 away) post-Crawford
};

}  // namespace bg
