// LiveCube: the cube's worth in one game at a match score, in a model of the game.
//
// The model (the usual one for match equity tables): the side "X" wins the game with a
// chance p that drifts without jumps from 0.5 to 0 or 1; a game won is a gammon or a
// backgammon at fixed rates; a player doubles when it pays and the other takes or
// passes, whichever is worth more to it. Without jumps nobody can lose their market, so
// each equity is a function of p alone: a player who may double takes the best of
// doubling now and playing on (its equity is the smallest concave function at or above
// what doubling gives), the opponent's cube the least (the largest convex one below).
// With the cube in the middle both may double: the equity runs straight between the
// point where Y's double is best for Y and the one where X's is best for X (the
// steepest line between the two, which is how both choose).
//
// Equities are X's chance of winning the match, on a grid of p. What a game's end is
// worth comes from `Next`: X's chance at the start of the next game with the given
// points still needed by X and by Y (1 when X needs none, 0 when Y needs none).
#pragma once

#include <array>
#include <functional>
#include <vector>

namespace bg {

struct GammonRates {
    double gammon = 0.0;      // share of the games won that are gammons or backgammons
    double backgammon = 0.0;  // share of the games won that are backgammons
};

class LiveCube {
public:
    using Next = std::function<double(int awayX, int awayY)>;

    static constexpr int kGridSteps = 200;
    static constexpr int kCubeLevels = 7;  // 1, 2, 4 ... 64

    // The game at X needing `awayX` and Y `awayY`, the cube in play.
    LiveCube(int awayX, int awayY, const Next& next, GammonRates rates);

    // X's equity when X wins the game with chance `p` with the cube at `value` (a
    // power of two up to 64) on `owner`'s side (0 X, 1 Y, -1 in the middle: value 1).
    double Equity(int value, int owner, double p) const;

    // X's equity when the game ends now at `value`: X wins, X loses (gammons at the
    // model's rates), or the double is passed by X (Y wins `value`) or by Y.
    double Win(int value) const { return EndOf(value, true); }
    double Lose(int value) const { return EndOf(value, false); }
    double XPasses(int value) const { return next_(awayX_, awayY_ - value); }
    double YPasses(int value) const { return next_(awayX_ - value, awayY_); }

    // X's chance of winning the game at which the model's equities equal `equity`
    // with no cube left to turn at `value`; outside [0, 1] when the equity is beyond
    // what a game won or lost at that value gives.
    double DeadCubeChance(int value, double equity) const;

private:
    using Curve = std::array<double, kGridSteps + 1>;

    double EndOf(int value, bool xWins) const;
    static double At(const Curve& curve, double p);
    void Build();

    int awayX_;
    int awayY_;
    Next next_;
    GammonRates rates_;
    std::array<Curve, kCubeLevels> ownedByX_{};
    std::array<Curve, kCubeLevels> ownedByY_{};
    Curve centred_{};
};

}  // namespace bg
