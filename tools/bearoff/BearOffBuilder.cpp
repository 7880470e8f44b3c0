/*
 * Works out bear-off chances by dynamic programming over sets of home-board checkers. Build lists
 * the dice rolls once and hands them to the table makers, which share no other state. Plays turns
 * a set and a roll into the sets that can remain, and the database's rank functions turn those
 * into indices, so the arrays here must stay in rank order. Sets are visited by rising pips,
 * because an entry may be read only once it is final. Sums stay in doubles and are rounded to 16
 * bits once, at the end.
 */
#include "BearOffBuilder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include "rules/strong/WholeTurns.h"

namespace bg {

namespace {

using Home = BearOffDatabase::Home;
using Distribution = BearOffDatabase::Distribution;

struct Roll {
    WholeTurns::Dice dice;
    double chance;
};

// Starting b at a makes 3-5 and 5-3 one entry, which leaves 21 rolls: six doubles at 1/36 and
// fifteen others at 2/36, together 1. A double is played as four dice.
std::vector<Roll> AllRolls() {
    std::vector<Roll> rolls;
    for (int a = 1; a <= 6; ++a) {
        for (int b = a; b <= 6; ++b) {
            rolls.push_back({WholeTurns::Dice::From(a == b ? std::vector<int>{a, a, a, a}
                                                           : std::vector<int>{a, b}),
                             (a == b ? 1.0 : 2.0) / 36.0});
        }
    }
    return rolls;
}

// Index k is the point k + 1 pips from off, so two checkers at index 0 and one at index 5 make 8
// pips.
int Pips(const Home& home) {
    int pips = 0;
    for (int k = 0; k < BearOffDatabase::kHomePoints; ++k) {
        pips += home[k] * (k + 1);
    }
    return pips;
}

int CountOf(const Home& home) {
    int n = 0;
    for (const std::int8_t c : home) {
        n += c;
    }
    return n;
}

// The sets `home` can be left with after `roll`, each once, in WholeTurns' order.
std::vector<Home> Plays(WholeTurns& turns, const Home& home, const Roll& roll) {
    MoverPosition position;
    std::copy(home.begin(), home.end(), position.points.begin());
    // The mover's off count makes up the fifteen, 11 for a set of four. The other side has all its
    // checkers off, so none can block a play.
    position.off = {static_cast<std::int8_t>(Board::kCheckersPerSide - CountOf(home)),
                    Board::kCheckersPerSide};
    std::vector<Home> plays;
    for (const WholeTurns::Final& final : turns.List(position, roll.dice, true)) {
        Home left;
        std::copy_n(final.position.points.begin(), BearOffDatabase::kHomePoints, left.begin());
        plays.push_back(left);
    }
    return plays;
}

// The indices of `sets` in order of their pips.
std::vector<std::size_t> ByPips(const std::vector<Home>& sets) {
    // Indices are sorted rather than the sets, which must keep the order their ranks refer to.
    std::vector<std::size_t> order(sets.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        order[i] = i;
    }
    std::stable_sort(order.begin(), order.end(), [&sets](std::size_t a, std::size_t b) {
        return Pips(sets[a]) < Pips(sets[b]);
    });
    return order;
}

// Chances as 16-bit fractions, without the zero ends.
Distribution Stored(const std::vector<double>& chances) {
    Distribution stored;
    int first = 0;
    int last = -1;
    std::vector<std::uint16_t> all(chances.size());
    for (std::size_t n = 0; n < chances.size(); ++n) {
        // Rounding comes before trimming, so a chance below half a unit is trimmed like a true
        // zero.
        all[n] = static_cast<std::uint16_t>(std::lround(chances[n] * BearOffDatabase::kScale));
    }
    while (first < static_cast<int>(all.size()) && all[static_cast<std::size_t>(first)] == 0) {
        ++first;
    }
    for (int n = static_cast<int>(all.size()) - 1; n >= first; --n) {
        if (all[static_cast<std::size_t>(n)] != 0) {
            last = n;
            break;
        }
    }
    // Chances of {0, 0.25, 0.75, 0} give first = 1 and two stored values; zeros between others are
    // kept. If all round to zero, last stays -1 and no values are stored.
    stored.first = first;
    if (last >= first) {
        stored.chances.assign(all.begin() + first, all.begin() + last + 1);
    }
    return stored;
}

std::vector<Distribution> StoredAll(const std::vector<std::vector<double>>& chances) {
    std::vector<Distribution> stored;
    stored.reserve(chances.size());
    for (const std::vector<double>& c : chances) {
        stored.push_back(Stored(c));
    }
    return stored;
}

// Adds to `chances` the rolls of a set that one roll of `chance` leaves with the
// distribution `after`: that roll and then n - 1 more.
void AddAfterRoll(double chance, const std::vector<double>& after, std::vector<double>& chances) {
    // The last entry of `after` has no slot one roll later and is dropped, so the table ends at
    // kMaxRolls - 1 rolls.
    for (int n = 1; n < BearOffDatabase::kMaxRolls; ++n) {
        chances[static_cast<std::size_t>(n)] += chance * after[static_cast<std::size_t>(n - 1)];
    }
}

// The rolls to bear every checker off, for each set of up to `checkers`.
std::vector<Distribution> OneSided(int checkers, const std::vector<Roll>& rolls) {
    const std::vector<Home> sets = BearOffDatabase::AllSets(checkers);
    std::vector<double> mean(sets.size(), 0.0);
    std::vector<std::vector<double>> chances(sets.size(),
                                             std::vector<double>(BearOffDatabase::kMaxRolls, 0.0));
    WholeTurns turns;
    for (const std::size_t i : ByPips(sets)) {
        if (CountOf(sets[i]) == 0) {
            chances[i][0] = 1.0;
            continue;
        }
        // The 1 is the roll about to be made. A lone checker on the fourth point fails to get off
        // only with 1-2, which leaves it on the first point: mean 1 + 2/36, chances 34/36 for one
        // roll and 2/36 for two.
        mean[i] = 1.0;
        for (const Roll& roll : rolls) {
            std::size_t best = 0;
            double bestMean = std::numeric_limits<double>::infinity();
            for (const Home& left : Plays(turns, sets[i], roll)) {
                const std::size_t j = BearOffDatabase::Rank(left, checkers);
                // A play always lowers the pips, so mean[j] is already final. Being strict, the
                // comparison keeps the first of equal plays, which makes the result repeatable.
                if (mean[j] < bestMean) {
                    bestMean = mean[j];
                    best = j;
                }
            }
            mean[i] += roll.chance * bestMean;
            AddAfterRoll(roll.chance, chances[best], chances[i]);
        }
    }
    return StoredAll(chances);
}

// The rolls to bear the first checker of fifteen off, for each set of fifteen.
std::vector<Distribution> FirstOff(const std::vector<Roll>& rolls) {
    std::vector<Home> sets;
    for (const Home& home : BearOffDatabase::AllSets(Board::kCheckersPerSide)) {
        if (CountOf(home) == Board::kCheckersPerSide) {
            // These positions index the arrays below, so they must agree with what FifteenRank
            // returns.
            sets.push_back(home);
        }
    }
    std::vector<double> mean(sets.size(), 0.0);
    std::vector<std::vector<double>> chances(sets.size(),
                                             std::vector<double>(BearOffDatabase::kMaxRolls, 0.0));
    WholeTurns turns;
    for (const std::size_t i : ByPips(sets)) {
        mean[i] = 1.0;
        for (const Roll& roll : rolls) {
            bool off = false;
            std::size_t best = 0;
            double bestMean = std::numeric_limits<double>::infinity();
            for (const Home& left : Plays(turns, sets[i], roll)) {
                if (CountOf(left) < Board::kCheckersPerSide) {
                    off = true;
                    break;
                }
                const std::size_t j = BearOffDatabase::FifteenRank(left);
                if (mean[j] < bestMean) {
                    bestMean = mean[j];
                    best = j;
                }
            }
            if (off) {
                // One play that bears a checker off is enough: the count ends with this roll,
                // which the 1 in the mean already covers.
                chances[i][1] += roll.chance;
                continue;
            }
            mean[i] += roll.chance * bestMean;
            AddAfterRoll(roll.chance, chances[best], chances[i]);
        }
    }
    return StoredAll(chances);
}

// The side to roll's chance of winning, for every pair of sets of up to `checkers`.
std::vector<std::uint16_t> TwoSided(int checkers, const std::vector<Roll>& rolls) {
    const std::vector<Home> sets = BearOffDatabase::AllSets(checkers);
    const std::size_t n = sets.size();
    // What each roll can leave each set with; an empty set is off, a win.
    std::vector<std::vector<std::vector<std::size_t>>> plays(n);
    WholeTurns turns;
    for (std::size_t a = 0; a < n; ++a) {
        for (const Roll& roll : rolls) {
            // The empty set gets an empty list for each roll too, so that plays[a][r] lines up
            // with rolls[r].
            std::vector<std::size_t>& left = plays[a].emplace_back();
            if (CountOf(sets[a]) == 0) {
                continue;
            }
            for (const Home& home : Plays(turns, sets[a], roll)) {
                left.push_back(BearOffDatabase::Rank(home, checkers));
            }
        }
    }
    std::vector<int> pips(n);
    int most = 0;
    for (std::size_t a = 0; a < n; ++a) {
        pips[a] = Pips(sets[a]);
        most = std::max(most, pips[a]);
    }
    // Row a is the side to roll, column b the side waiting. Pairs with an empty set are skipped
    // below and stay 0.
    std::vector<double> win(n * n, 0.0);
    const std::size_t empty = BearOffDatabase::Rank(Home{}, checkers);
    // A pair depends only on pairs with fewer pips together.
    for (int total = 1; total <= 2 * most; ++total) {
        for (std::size_t a = 0; a < n; ++a) {
            const int other = total - pips[a];
            if (a == empty || other < 1 || other > most) {
                continue;
            }
            for (std::size_t b = 0; b < n; ++b) {
                if (b == empty || pips[b] != other) {
                    continue;
                }
                double chance = 0.0;
                for (std::size_t r = 0; r < rolls.size(); ++r) {
                    double best = 0.0;
                    for (const std::size_t left : plays[a][r]) {
                        // After the play the other side rolls, so its row b is read and the chance
                        // turned round. With one checker each on the fourth point, 34/36 wins at
                        // once and 1-2 still wins when the other side also rolls 1-2: 34/36 + 2/36
                        // * 2/36, about 0.9475.
                        best = std::max(best, left == empty ? 1.0 : 1.0 - win[b * n + left]);
                    }
                    chance += rolls[r].chance * best;
                }
                win[a * n + b] = chance;
            }
        }
    }
    std::vector<std::uint16_t> stored(win.size());
    for (std::size_t i = 0; i < win.size(); ++i) {
        stored[i] = static_cast<std::uint16_t>(std::lround(win[i] * BearOffDatabase::kScale));
    }
    return stored;
}

}  // namespace

BearOffDatabase BearOffBuilder::Build(int oneSidedCheckers, int twoSidedCheckers) {
    const std::vector<Roll> rolls = AllRolls();
    // The first-off table covers sets of exactly fifteen, so it is built only when the one-sided
    // table reaches that far; otherwise it is passed empty.
    return BearOffDatabase(
        oneSidedCheckers, OneSided(oneSidedCheckers, rolls),
        oneSidedCheckers == Board::kCheckersPerSide ? FirstOff(rolls) : std::vector<Distribution>{},
        twoSidedCheckers, TwoSided(twoSidedCheckers, rolls));
}

}  // namespace bg
