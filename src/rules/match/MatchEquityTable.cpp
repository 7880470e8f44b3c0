/*
 * Fills three tables by working back from the end of the match, then answers questions about
 * scores from them. The constructor runs LiveCube at each score, and LiveCube calls back into Next
 * for the scores that follow, so an entry must be filled before a game that leads to it is
 * modelled. Later, AfterGame and Values turn game endings into match chances, and GameModel builds
 * the same kind of model for a game in progress.
 */
#include "rules/match/MatchEquityTable.h"

#include <stdexcept>

namespace bg {

namespace {

constexpr double kEvenChance = 0.5;

}  // namespace

MatchEquityTable::MatchEquityTable(GammonRates rates)
    : rates_(rates), before_((kMostAway + 1) * (kMostAway + 1), 0.0) {
    using Crawford = MatchScore::Crawford;
    const auto nextAfter = [this](int a, int b) { return Next(a, b, Crawford::After); };
    const auto nextBefore = [this](int a, int b) { return Next(a, b, Crawford::Before); };
    // Post-Crawford: the leader (X) 1 away against n away, each n from the previous.
    for (int n = 1; n <= kMostAway; ++n) {
        // A one-point win for Y leads to after_[n - 1] and larger wins to a smaller n or the
        // match's end, so rising n finds them ready.
        after_[n] = LiveCube(1, n, nextAfter, rates_).Equity(1, -1, kEvenChance);
    }
    // The Crawford game: no cube, then post-Crawford.
    for (int n = 2; n <= kMostAway; ++n) {
        const LiveCube game(1, n, nextAfter, rates_);
        // With the measured rates and Y 2 away, a loss is worth 0.801 * 0.5 = 0.4005 to the
        // leader, so the entry is 0.5 + 0.5 * 0.4005, about 0.70.
        crawford_[n] = kEvenChance * game.Win(1) + (1 - kEvenChance) * game.Lose(1);
    }
    // Every other score, by the points both sides need together.
    for (int total = 4; total <= 2 * kMostAway; ++total) {
        // A finished game lowers the total, so at 2-2 a single win reads crawford_[2], and higher
        // totals read entries this loop filled earlier.
        for (int a = 2; a <= kMostAway; ++a) {
            const int b = total - a;
            if (b >= 2 && b <= kMostAway) {
                Before(a, b) = LiveCube(a, b, nextBefore, rates_).Equity(1, -1, kEvenChance);
            }
        }
    }
}

const MatchEquityTable& MatchEquityTable::Measured() {
    // A function-local static is built once, on the first call, even when threads race for it.
    static const MatchEquityTable table;
    return table;
}

double& MatchEquityTable::Before(int away, int opponentAway) {
    return before_[static_cast<std::size_t>(away * (kMostAway + 1) + opponentAway)];
}

double MatchEquityTable::Before(int away, int opponentAway) const {
    return before_[static_cast<std::size_t>(away * (kMostAway + 1) + opponentAway)];
}

double MatchEquityTable::Next(int away, int opponentAway, MatchScore::Crawford stage) const {
    if (away <= 0) {
        return 1.0;
    }
    if (opponentAway <= 0) {
        return 0.0;
    }
    // After a game before the Crawford game, reaching 1 away makes the next game the
    // Crawford game; after it, every game is post-Crawford.
    const bool crawfordNext = stage == MatchScore::Crawford::Before;
    // crawford_[1] is never filled, so 1-1 must read after_[1] whatever the stage.
    if (away == 1 && opponentAway == 1) {
        return after_[1];
    }
    if (away == 1) {
        return crawfordNext ? crawford_[opponentAway] : after_[opponentAway];
    }
    // The arrays hold the leader's chance, so the trailing side gets the complement.
    if (opponentAway == 1) {
        return 1.0 - (crawfordNext ? crawford_[away] : after_[away]);
    }
    return Before(away, opponentAway);
}

double MatchEquityTable::Equity(int away, int opponentAway, MatchScore::Crawford stage) const {
    if (away > kMostAway || opponentAway > kMostAway) {
        throw std::invalid_argument("match equity asked for more than 25 points away");
    }
    if (away <= 0) {
        return 1.0;
    }
    if (opponentAway <= 0) {
        return 0.0;
    }
    if (away == 1 && opponentAway == 1) {
        return after_[1];
    }
    // `stage` is here that of the game about to start, unlike in Next, where it is that of the
    // game just ended.
    const bool crawfordGame = stage != MatchScore::Crawford::After;
    if (away == 1) {
        return crawfordGame ? crawford_[opponentAway] : after_[opponentAway];
    }
    if (opponentAway == 1) {
        return 1.0 - (crawfordGame ? crawford_[away] : after_[away]);
    }
    return Before(away, opponentAway);
}

double MatchEquityTable::Equity(const MatchScore& score, int side) const {
    return Equity(score.Away(side), score.Away(1 - side), score.Stage());
}

double MatchEquityTable::AfterGame(const MatchScore& score, int winner, int points,
                                   int side) const {
    MatchScore after = score;
    after.Record({winner, GameEnding::Single, false, points});
    if (after.Over()) {
        return after.Winner() == side ? 1.0 : 0.0;
    }
    return Equity(after, side);
}

OutcomeValues MatchEquityTable::Values(const MatchScore& score, int cube, int side) const {
    if (score.IsSingleGame()) {
        return OutcomeValues::PlayToWin();
    }
    const auto win = [&](int ending) { return AfterGame(score, side, ending * cube, side); };
    const auto lose = [&](int ending) { return AfterGame(score, 1 - side, ending * cube, side); };
    return {win(1), win(2), win(3), lose(1), lose(2), lose(3)};
}

LiveCube MatchEquityTable::GameModel(const MatchScore& score, int side) const {
    if (!score.CubeInPlay()) {
        throw std::logic_error("no cube in play in this game");
    }
    const MatchScore::Crawford stage = score.Stage();
    // The model keeps this callback and its pointer to the table, so the table must outlive the
    // returned model.
    return LiveCube(
        score.Away(side), score.Away(1 - side),
        [this, stage](int a, int b) { return Next(a, b, stage); }, rates_);
}

}  // namespace bg
