// GameOutcomes: how a game may end, as chances, and what each ending is worth.
//
// The evaluator predicts the chances from the point of view of the side to move; the
// match layer says what each ending is worth at the score (a single game counts only
// the win; a match weighs gammons and backgammons by the match equity at the score and
// the cube). A player then chooses by `Equity`, so one search serves both.
//
// The chances are cumulative, as players count them: `winGammon` includes the
// backgammons and `win` includes both, likewise for the losses (lose = 1 - win).
#pragma once

namespace bg {

struct GameOutcomes {
    double win = 0.5;
    double winGammon = 0.0;  // gammons and backgammons won
    double winBackgammon = 0.0;
    double loseGammon = 0.0;  // gammons and backgammons lost
    double loseBackgammon = 0.0;

    // The same game seen from the other side.
    GameOutcomes Flipped() const {
        return {1.0 - win, loseGammon, loseBackgammon, winGammon, winBackgammon};
    }
};

// The worth of each of the six endings, for the side to move.
struct OutcomeValues {
    double winSingle = 1.0;
    double winGammon = 1.0;
    double winBackgammon = 1.0;
    double loseSingle = 0.0;
    double loseGammon = 0.0;
    double loseBackgammon = 0.0;

    // A single game: only winning counts.
    static OutcomeValues PlayToWin() { return {}; }

    // Money play with the cube at `cube`: +-1, 2, 3 times the cube.
    static OutcomeValues Points(int cube) {
        const double c = cube;
        return {c, 2 * c, 3 * c, -c, -2 * c, -3 * c};
    }

    // The expected worth of `chances` under these values.
    double Equity(const GameOutcomes& chances) const {
        const double winOnlySingle = chances.win - chances.winGammon;
        const double winOnlyGammon = chances.winGammon - chances.winBackgammon;
        const double lose = 1.0 - chances.win;
        const double loseOnlySingle = lose - chances.loseGammon;
        const double loseOnlyGammon = chances.loseGammon - chances.loseBackgammon;
        return winOnlySingle * winSingle + winOnlyGammon * winGammon +
               chances.winBackgammon * winBackgammon + loseOnlySingle * loseSingle +
               loseOnlyGammon * loseGammon + chances.loseBackgammon * loseBackgammon;
    }
};

}  // namespace bg
