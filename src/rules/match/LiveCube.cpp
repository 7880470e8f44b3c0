#include "rules/match/LiveCube.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <stdexcept>
#include <string>

namespace bg {

namespace {

constexpr int kN = LiveCube::kGridSteps;
constexpr int kMid = kN / 2;
constexpr int kTopLevel = LiveCube::kCubeLevels - 1;

double GridP(int i) {
    return static_cast<double>(i) / kN;
}

// The smallest concave function at or above the points (i / kN, y[i]), on the grid:
// the upper hull of the points, read off between its corners.
template <typename Curve>
Curve ConcaveMajorant(const Curve& y) {
    std::array<int, kN + 1> hull{};
    std::size_t size = 0;
    for (int i = 0; i <= kN; ++i) {
        // Drop the last corner while it lies on or below the line from the one before
        // it to the new point.
        while (size >= 2) {
            const int a = hull[size - 2];
            const int b = hull[size - 1];
            if ((y[b] - y[a]) * (i - a) > (y[i] - y[a]) * (b - a)) {
                break;
            }
            --size;
        }
        hull[size++] = i;
    }
    Curve out{};
    for (std::size_t k = 0; k + 1 < size; ++k) {
        const int a = hull[k];
        const int b = hull[k + 1];
        for (int i = a; i <= b; ++i) {
            out[i] = y[a] + (y[b] - y[a]) * (i - a) / (b - a);
        }
    }
    return out;
}

template <typename Curve>
Curve ConvexMinorant(const Curve& y) {
    Curve negated{};
    for (int i = 0; i <= kN; ++i) {
        negated[i] = -y[i];
    }
    Curve out = ConcaveMajorant(negated);
    for (double& v : out) {
        v = -v;
    }
    return out;
}

int LevelOf(int value) {
    if (value < 1 || value > (1 << kTopLevel) ||
        !std::has_single_bit(static_cast<unsigned>(value))) {
        throw std::invalid_argument("cube value " + std::to_string(value) + " is not 1 to 64");
    }
    return std::countr_zero(static_cast<unsigned>(value));
}

}  // namespace

LiveCube::LiveCube(int awayX, int awayY, const Next& next, GammonRates rates)
    : awayX_(awayX), awayY_(awayY), next_(next), rates_(rates) {
    Build();
}

double LiveCube::EndOf(int value, bool xWins) const {
    const double single = 1.0 - rates_.gammon;
    const double gammonOnly = rates_.gammon - rates_.backgammon;
    const auto at = [&](int points) {
        return xWins ? next_(awayX_ - points, awayY_) : next_(awayX_, awayY_ - points);
    };
    return single * at(value) + gammonOnly * at(2 * value) + rates_.backgammon * at(3 * value);
}

double LiveCube::At(const Curve& curve, double p) {
    const double x = std::clamp(p, 0.0, 1.0) * kN;
    const int i = std::min(static_cast<int>(x), kN - 1);
    return curve[i] + (curve[i + 1] - curve[i]) * (x - i);
}

void LiveCube::Build() {
    for (int level = kTopLevel; level >= 0; --level) {
        const int value = 1 << level;
        const double win = Win(value);
        const double lose = Lose(value);
        Curve byX{};
        Curve byY{};
        for (int i = 0; i <= kN; ++i) {
            const double dead = lose + (win - lose) * GridP(i);
            const bool interior = i > 0 && i < kN;
            // The owner may redouble below the ceiling: X gets the lesser of Y's pass
            // and Y's take, Y leaves X the greater of X's pass and X's take.
            byX[i] = interior && level < kTopLevel
                         ? std::min(YPasses(value), ownedByY_[level + 1][i])
                         : dead;
            byY[i] = interior && level < kTopLevel
                         ? std::max(XPasses(value), ownedByX_[level + 1][i])
                         : dead;
        }
        byX[0] = byY[0] = lose;
        byX[kN] = byY[kN] = win;
        ownedByX_[level] = ConcaveMajorant(byX);
        ownedByY_[level] = ConvexMinorant(byY);
    }

    // In the middle: Y doubles at q (X then passes or takes, the greater) or plays on
    // to the end, X doubles at r or plays on; the steepest line between the two.
    const auto yStops = [&](int q) {
        return q == 0 ? Lose(1) : std::max(XPasses(1), ownedByX_[1][q]);
    };
    const auto xStops = [&](int r) {
        return r == kN ? Win(1) : std::min(YPasses(1), ownedByY_[1][r]);
    };
    int bestQ = 0;
    int bestR = kN;
    double bestSlope = (xStops(kN) - yStops(0)) / kN;
    for (int q = 0; q <= kMid; ++q) {
        for (int r = std::max(kMid, q + 1); r <= kN; ++r) {
            const double slope = (xStops(r) - yStops(q)) / (r - q);
            if (slope > bestSlope) {
                bestSlope = slope;
                bestQ = q;
                bestR = r;
            }
        }
    }
    for (int i = 0; i <= kN; ++i) {
        centred_[i] = i <= bestQ   ? yStops(i)
                      : i >= bestR ? xStops(i)
                                   : yStops(bestQ) + bestSlope * (i - bestQ);
    }
}

double LiveCube::Equity(int value, int owner, double p) const {
    const int level = LevelOf(value);
    if (owner == -1) {
        if (level != 0) {
            throw std::invalid_argument("a cube in the middle stands at 1");
        }
        return At(centred_, p);
    }
    return At(owner == 0 ? ownedByX_[level] : ownedByY_[level], p);
}

double LiveCube::DeadCubeChance(int value, double equity) const {
    const double win = Win(value);
    const double lose = Lose(value);
    return win == lose ? 0.5 : (equity - lose) / (win - lose);
}

}  // namespace bg
