// The match equity table, the live-cube model it is built on, what endings are worth
// at a score, and the computer's cube decisions at both levels.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestBoards.h"
#include "rules/match/CubeDecisions.h"
#include "rules/match/MatchEquityTable.h"

namespace bg {
namespace {

using Crawford = MatchScore::Crawford;

constexpr double kModelTolerance = 0.005;  // the model's grid of chances

// Far from the end of a match each point is worth the same: the money game.
double MoneyNext(int awayX, int awayY) {
    return 0.5 + 0.01 * (awayY - awayX);
}

TEST(LiveCube, GivesTheMoneyGamesTwentyPercentTakePoint) {
    const LiveCube model(50, 50, MoneyNext, {0.0, 0.0});
    // Y's take point: where X's equity after Y takes (Y then owning the cube at 2)
    // equals Y's pass.
    double takePoint = 0.0;
    for (double p = 0.5; p <= 1.0; p += 0.001) {
        if (model.Equity(2, 1, p) >= model.YPasses(1)) {
            takePoint = 1.0 - p;
            break;
        }
    }
    EXPECT_NEAR(takePoint, 0.20, kModelTolerance);
    // With the cube in the middle an even game is worth nothing to either side.
    EXPECT_NEAR(model.Equity(1, -1, 0.5), 0.5, 1e-9);
    // Owning the cube is worth something: about a quarter point at even chances.
    EXPECT_GT(model.Equity(2, 0, 0.5), 0.5);
    EXPECT_LT(model.Equity(2, 1, 0.5), 0.5);
}

TEST(LiveCube, AnEndedGameIsWorthItsEnding) {
    const LiveCube model(50, 50, MoneyNext, {0.25, 0.03});
    for (const int cube : {1, 2, 4, 8}) {
        EXPECT_NEAR(model.Equity(cube, 0, 1.0), model.Win(cube), 1e-12);
        EXPECT_NEAR(model.Equity(cube, 1, 0.0), model.Lose(cube), 1e-12);
        EXPECT_NEAR(model.DeadCubeChance(cube, model.Win(cube)), 1.0, 1e-12);
    }
    EXPECT_THROW(model.Equity(3, 0, 0.5), std::invalid_argument);
    EXPECT_THROW(model.Equity(2, -1, 0.5), std::invalid_argument);
}

TEST(MatchEquityTable, IsSymmetricAndMonotoneAndEvenAtEqualScores) {
    const MatchEquityTable& table = MatchEquityTable::Measured();
    for (int a = 2; a <= MatchEquityTable::kMostAway; ++a) {
        EXPECT_NEAR(table.Equity(a, a, Crawford::Before), 0.5, 1e-12);
        for (int b = 2; b <= MatchEquityTable::kMostAway; ++b) {
            const double equity = table.Equity(a, b, Crawford::Before);
            EXPECT_NEAR(equity + table.Equity(b, a, Crawford::Before), 1.0, 1e-9) << a << b;
            if (a > 2) {
                EXPECT_LT(equity, table.Equity(a - 1, b, Crawford::Before)) << a << '-' << b;
            }
        }
    }
    for (int n = 2; n < MatchEquityTable::kMostAway; ++n) {
        EXPECT_LE(table.Equity(1, n, Crawford::Game), table.Equity(1, n + 1, Crawford::Game));
    }
}

// Values worked out by hand from the rules of the game, with g the gammon rate: the
// Crawford game at 1-away 2-away is won, or lost singly into double match point, or
// lost to a gammon; post-Crawford the trailer doubles at once and the leader takes.
TEST(MatchEquityTable, AgreesWithTheScoresWorkedOutByHand) {
    const MatchEquityTable table({0.25, 0.0});
    const double g = 0.25;
    EXPECT_NEAR(table.Equity(1, 1, Crawford::After), 0.5, 1e-9);
    EXPECT_NEAR(table.Equity(1, 2, Crawford::After), 0.5, kModelTolerance);
    EXPECT_NEAR(table.Equity(1, 3, Crawford::After), 0.5 + 0.25 * (1 - g), kModelTolerance);
    EXPECT_NEAR(table.Equity(1, 2, Crawford::Game), 0.5 + 0.25 * (1 - g), 1e-9);
    EXPECT_NEAR(table.Equity(2, 1, Crawford::Game), 0.25 - 0.25 * (1 - g) + 0.25, 1e-9);
    EXPECT_DOUBLE_EQ(table.Equity(0, 3, Crawford::Before), 1.0);
    EXPECT_DOUBLE_EQ(table.Equity(3, 0, Crawford::Before), 0.0);
    // Published tables, made for players who win about a quarter of their games with a
    // gammon, give about 60% at 2-away 3-away and 57% at 3-away 4-away.
    const MatchEquityTable published({0.25, 0.02});
    EXPECT_NEAR(published.Equity(2, 3, Crawford::Before), 0.60, 0.02);
    EXPECT_NEAR(published.Equity(3, 4, Crawford::Before), 0.57, 0.02);
}

MatchScore ScoreOf(int length, std::array<int, 2> points, Crawford stage, int games = 1) {
    return MatchScore::Restore(length, points, stage, points[0] + points[1] > 0 ? games : 0);
}

TEST(MatchEquityTable, EndingsAreWorthWhatTheScoreMakesThem) {
    const MatchEquityTable& table = MatchEquityTable::Measured();
    // A single game plays to win.
    EXPECT_EQ(table.Values(MatchScore(1), 1, 0).Equity({0.6, 0.2, 0.1, 0.1, 0.0}),
              OutcomeValues::PlayToWin().Equity({0.6, 0.2, 0.1, 0.1, 0.0}));
    // 0-0 in 7: a gammon is worth more than a single game, a backgammon more still.
    const OutcomeValues even = table.Values(MatchScore(7), 1, 0);
    EXPECT_LT(even.winSingle, even.winGammon);
    EXPECT_LT(even.winGammon, even.winBackgammon);
    EXPECT_GT(even.loseSingle, even.loseGammon);
    // Double match point: only the win counts.
    const OutcomeValues last = table.Values(ScoreOf(5, {4, 4}, Crawford::After, 3), 1, 1);
    EXPECT_DOUBLE_EQ(last.winSingle, 1.0);
    EXPECT_DOUBLE_EQ(last.winGammon, 1.0);
    EXPECT_DOUBLE_EQ(last.loseSingle, 0.0);
    EXPECT_DOUBLE_EQ(last.loseBackgammon, 0.0);
    // The cube at 2 when 2 away: a single win is the match.
    const OutcomeValues cubed = table.Values(ScoreOf(5, {3, 0}, Crawford::Before), 2, 0);
    EXPECT_DOUBLE_EQ(cubed.winSingle, 1.0);
    EXPECT_DOUBLE_EQ(cubed.winGammon, 1.0);
    // The leader post-Crawford does not mind losing a gammon less: the trailer at
    // 4-away needs 4, which the gammon gives.
    const OutcomeValues leader = table.Values(ScoreOf(5, {4, 1}, Crawford::After), 1, 0);
    EXPECT_DOUBLE_EQ(leader.winSingle, 1.0);
    EXPECT_GT(leader.loseSingle, leader.loseGammon);
}

struct StrongCase {
    std::string name;
    MatchScore score;
    DoublingCube cube;
    int onRoll;
    GameOutcomes chances;  // for the side on roll
    bool doubles;
    bool takes;
};

TEST(CubeDecisions, TheStrongLevelDoublesAndTakesByTheScore) {
    const DoublingCube centred;
    const std::vector<StrongCase> cases = {
        {"EvenGameNoDouble", MatchScore(7), centred, 0, {0.55, 0.1, 0.0, 0.1, 0.0}, false, true},
        {"StrongFavouriteDoublesAndIsTaken",
         MatchScore(7),
         centred,
         0,
         {0.72, 0.1, 0.0, 0.05, 0.0},
         true,
         true},
        {"CrushingFavouriteDoublesAndIsPassed",
         MatchScore(7),
         centred,
         1,
         {0.88, 0.05, 0.0, 0.0, 0.0},
         true,
         false},
        {"TooGoodToDoublePlaysOnForTheGammon",
         MatchScore(7),
         centred,
         0,
         {0.97, 0.75, 0.02, 0.0, 0.0},
         false,
         false},
        {"TheCrawfordGameHasNoDouble",
         ScoreOf(5, {4, 2}, Crawford::Game),
         centred,
         1,
         {0.9, 0.0, 0.0, 0.0, 0.0},
         false,
         true},
        // The leader's take at 1-away 4-away is close: few gammons for the trailer.
        {"PostCrawfordTheTrailerDoublesAtOnce",
         ScoreOf(5, {4, 1}, Crawford::After, 2),
         centred,
         1,
         {0.5, 0.05, 0.0, 0.05, 0.0},
         true,
         true},
        {"PostCrawfordTheLeaderHasNoUseForTheCube",
         ScoreOf(5, {4, 1}, Crawford::After, 2),
         centred,
         0,
         {0.8, 0.1, 0.0, 0.1, 0.0},
         false,
         true},
        {"ACubeThatAlreadyWinsTheMatchStays",
         ScoreOf(5, {3, 0}, Crawford::Before),
         DoublingCube::Restore(2, 0, -1),
         0,
         {0.8, 0.2, 0.0, 0.05, 0.0},
         false,
         false},
        {"NotWithTheOpponentsCube",
         MatchScore(7),
         DoublingCube::Restore(2, 1, -1),
         0,
         {0.85, 0.1, 0.0, 0.0, 0.0},
         false,
         true},
        {"NotAtTheCeiling",
         MatchScore(25),
         DoublingCube::Restore(64, 0, -1),
         0,
         {0.85, 0.1, 0.0, 0.0, 0.0},
         false,
         true},
    };
    for (const StrongCase& c : cases) {
        SCOPED_TRACE(c.name);
        const CubeDecision decision = CubeDecisions::Strong(MatchEquityTable::Measured(), c.score,
                                                            c.cube, c.onRoll, c.chances);
        EXPECT_EQ(decision.doubles, c.doubles)
            << "no double " << decision.noDouble << " take " << decision.doubleTake << " pass "
            << decision.doublePass;
        if (c.doubles) {
            EXPECT_EQ(decision.takes, c.takes)
                << "take " << decision.doubleTake << " pass " << decision.doublePass;
        }
    }
}

TEST(CubeDecisions, TheStrongLevelAnswersAPendingDouble) {
    DoublingCube cube;
    const MatchScore score(7);
    ASSERT_EQ(cube.Double(0, 0, score), CubeRefusal::None);
    const MatchEquityTable& table = MatchEquityTable::Measured();
    EXPECT_TRUE(CubeDecisions::Strong(table, score, cube, 0, {0.7, 0.1, 0.0, 0.05, 0.0}).takes);
    EXPECT_FALSE(CubeDecisions::Strong(table, score, cube, 0, {0.9, 0.3, 0.0, 0.0, 0.0}).takes);
}

struct NormalCase {
    std::string name;
    Board board;  // the side to move is about to throw
    MatchScore score;
    DoublingCube cube;
    bool doubles;
    bool takes;
};

// A race: player 1 with `own` checkers on its 6 point (index 5), player 2 with
// `theirs` on its 6 point (index 18): pip counts 6 x own and 6 x theirs.
Board Race(int own, int theirs, bool player1Turn = true) {
    return MakeBoard({{5, own}, {18, -theirs}}, player1Turn);
}

TEST(CubeDecisions, TheNormalLevelFollowsThePipCountRule) {
    const DoublingCube centred;
    const std::vector<NormalCase> cases = {
        // 72 against 78 pips is a lead of 8.3%, 60 against 72 one of 20%.
        {"EvenRaceNoDouble", Race(10, 10), MatchScore(7), centred, false, true},
        {"EightPercentDoubles", Race(12, 13), MatchScore(7), centred, true, true},
        {"PlayerTwoDoublesToo", Race(13, 12, false), MatchScore(7), centred, true, true},
        {"EightPercentIsNotEnoughToRedouble", Race(12, 13), MatchScore(7),
         DoublingCube::Restore(2, 0, -1), false, true},
        {"TwentyPercentIsPassed", Race(10, 12), MatchScore(7), centred, true, false},
        {"ThePassWouldLoseTheMatch", Race(10, 12), ScoreOf(7, {5, 0}, Crawford::Before),
         DoublingCube::Restore(2, 0, -1), false, true},
        {"NoDoubleInTheCrawfordGame", Race(10, 12), ScoreOf(5, {0, 4}, Crawford::Game), centred,
         false, false},
        {"PostCrawfordTrailerDoublesAtOnce", Race(10, 10), ScoreOf(5, {1, 4}, Crawford::After, 2),
         centred, true, true},
        {"PostCrawfordLeaderNeverDoubles", Race(10, 14), ScoreOf(5, {4, 1}, Crawford::After, 2),
         centred, false, true},
    };
    for (const NormalCase& c : cases) {
        SCOPED_TRACE(c.name);
        const CubeDecision decision = CubeDecisions::Normal(c.board, c.score, c.cube);
        EXPECT_EQ(decision.doubles, c.doubles);
        EXPECT_EQ(decision.takes, c.takes);
    }
}

}  // namespace
}  // namespace bg
