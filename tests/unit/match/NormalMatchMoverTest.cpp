// The normal level's moves in a match: it runs home to save a gammon that counts at the
// score, races to bear off for a gammon that counts, and plays as the rules' computer
// wherever a gammon counts for nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <string>
#include <vector>

#include "TestBoards.h"
#include "rules/NormalComputer.h"
#include "rules/match/MatchEquityTable.h"
#include "rules/match/NormalMatchMover.h"

namespace bg {
namespace {

using Crawford = MatchScore::Crawford;

// Player 2 has borne off none and has a checker left in player 1's home board, which
// player 1 has all of its checkers in: player 2's gammon is in danger.
Board GammonDanger(bool player1Turn) {
    const Board black = MakeBoard({{1, 3},
                                   {2, 3},
                                   {3, 3},
                                   {4, 3},
                                   {5, 3},
                                   {0, -1},
                                   {18, -2},
                                   {19, -2},
                                   {20, -3},
                                   {21, -3},
                                   {22, -2},
                                   {23, -2}},
                                  false);
    return player1Turn ? Mirrored(black) : black;
}

// A score, as (the side's points, the other's), and whether a rule applies there.
struct ScoreCase {
    std::string name;
    int length;
    int own;
    int other;
    Crawford crawford;
    bool applies;
};

// The values for `side` at a score given as (side's points, the other's).
OutcomeValues ValuesAt(int length, int own, int other, Crawford crawford, int side) {
    const std::array<int, 2> points = side == 0 ? std::array{own, other} : std::array{other, own};
    return MatchEquityTable::Measured().Values(
        MatchScore::Restore(length, points, crawford, own + other > 0 ? 2 : 0), 1, side);
}

TEST(NormalMatchMoverTest, RunsHomeOnlyWhereALostGammonCountsAtTheScore) {
    const std::vector<ScoreCase> cases{
        {"a match to 5 at 0-0", 5, 0, 0, Crawford::Before, true},
        {"the leader at 6-1 post-Crawford", 7, 6, 1, Crawford::After, true},
        {"the trailer at 2-6 post-Crawford", 7, 2, 6, Crawford::After, false},
        {"double match point", 5, 4, 4, Crawford::After, false},
        {"a single game", 1, 0, 0, Crawford::Before, false},
    };
    const std::vector<int> dice{6, 5};
    for (bool player1Turn : {false, true}) {
        const Board board = GammonDanger(player1Turn);
        const int side = player1Turn ? 0 : 1;
        const std::vector<Move> moves = board.GetValidMoves(dice);
        const std::size_t seeds = NormalComputer().Choose(board, dice, moves);
        for (const ScoreCase& c : cases) {
            SCOPED_TRACE(c.name + (player1Turn ? ", player 1" : ", player 2"));
            const OutcomeValues values = ValuesAt(c.length, c.own, c.other, c.crawford, side);
            EXPECT_EQ(NormalMatchMover::SavesGammon(board, values), c.applies);
            NormalMatchMover mover;
            mover.SetOutcomeValues(values);
            const std::size_t chosen = mover.Choose(board, dice, moves);
            if (!c.applies) {
                EXPECT_EQ(chosen, seeds);
                continue;
            }
            // The back checker runs with both dice, 11 of its 18 pips to home.
            EXPECT_EQ(moves[chosen].checkerIndex, player1Turn ? 23 : 0);
            Board after = board;
            after.ApplyMove(moves[chosen]);
            EXPECT_EQ(NormalMatchMover::PipsToHome(after, side), 7);
            EXPECT_NE(chosen, seeds) << "the rules' computer runs already: no case";
        }
    }
}

TEST(NormalMatchMoverTest, BearsACheckerOffOnceAllAreHome) {
    // Player 2 all home, none off; player 1 has borne off some.
    const Board board = MakeBoard({{0, 2}, {1, 2}, {18, -5}, {19, -5}, {23, -5}}, false);
    NormalMatchMover mover;
    mover.SetOutcomeValues(ValuesAt(7, 1, 1, Crawford::Before, 1));
    ASSERT_TRUE(NormalMatchMover::SavesGammon(board, ValuesAt(7, 1, 1, Crawford::Before, 1)));
    const std::vector<int> dice{1, 1, 1, 1};
    const std::vector<Move> moves = board.GetValidMoves(dice);
    Board after = board;
    after.ApplyMove(moves[mover.Choose(board, dice, moves)]);
    EXPECT_EQ(after.bearCount[1], 1);
}

TEST(NormalMatchMoverTest, AGammonIsNotInDangerWhileTheOtherSideIsNotHome) {
    const OutcomeValues values = ValuesAt(5, 0, 0, Crawford::Before, 1);
    EXPECT_FALSE(NormalMatchMover::SavesGammon(Board(), values));
    Board oneOff = GammonDanger(false);
    oneOff.points[18] += 1;
    oneOff.bearCount[1] = 1;
    EXPECT_FALSE(NormalMatchMover::SavesGammon(oneOff, values));
}

// A race: player 1 has all 15 checkers on its outer points (none off), player 2 is home
// with some borne off and to move.
Board RaceWithPlayer1Behind(std::mt19937& rng) {
    Board board;
    board.points.fill(0);
    for (int n = 0; n < Board::kCheckersPerSide; ++n) {
        board.points[6 + rng() % 6] += 1;
    }
    const int onBoard = 3 + static_cast<int>(rng() % 13);
    for (int n = 0; n < onBoard; ++n) {
        board.points[18 + rng() % 6] -= 1;
    }
    board.checkersOnBar = {0, 0};
    board.bearCount = {0, Board::kCheckersPerSide - onBoard};
    board.player1Turn = false;
    return board;
}

TEST(NormalMatchMoverTest, RacesToBearOffOnlyWhereAWonGammonCountsAtTheScore) {
    const std::vector<ScoreCase> cases{
        {"a match to 5 at 0-0", 5, 0, 0, Crawford::Before, true},
        {"the trailer at 1-3 to 7", 7, 1, 3, Crawford::Before, true},
        {"the leader at 6-1 post-Crawford", 7, 6, 1, Crawford::After, false},
        {"the trailer at 2-6 post-Crawford (3 or 4 away: the same)", 7, 2, 6, Crawford::After,
         false},
        {"double match point", 5, 4, 4, Crawford::After, false},
        {"a single game", 1, 0, 0, Crawford::Before, false},
    };
    for (const ScoreCase& c : cases) {
        SCOPED_TRACE(c.name);
        const OutcomeValues values = ValuesAt(c.length, c.own, c.other, c.crawford, 1);
        NormalMatchMover mover;
        mover.SetOutcomeValues(values);
        std::mt19937 rng(5);
        int differences = 0;
        for (int n = 0; n < 300; ++n) {
            const Board board = RaceWithPlayer1Behind(rng);
            const int first = 1 + static_cast<int>(rng() % 6);
            const int second = 1 + static_cast<int>(rng() % 6);
            const std::vector<int> dice =
                first == second ? std::vector<int>(4, first) : std::vector<int>{first, second};
            const std::vector<Move> moves = board.GetValidMoves(dice);
            if (moves.empty()) {
                continue;
            }
            ASSERT_EQ(NormalMatchMover::RacesForGammon(board, values), c.applies);
            const std::size_t chosen = mover.Choose(board, dice, moves);
            const std::size_t seeds = NormalComputer().Choose(board, dice, moves);
            if (!c.applies) {
                ASSERT_EQ(chosen, seeds);
                continue;
            }
            const auto offAfter = [&](const Move& move) {
                Board after = board;
                after.ApplyMove(move);
                return after.bearCount[1];
            };
            int most = 0;
            for (const Move& move : moves) {
                most = std::max(most, offAfter(move));
            }
            ASSERT_EQ(offAfter(moves[chosen]), most);
            differences += chosen != seeds ? 1 : 0;
        }
        if (c.applies) {
            EXPECT_GT(differences, 0) << "the rules' computer bears off as many already: no case";
        }
    }
}

TEST(NormalMatchMoverTest, RacesForAGammonOnlyOnceTheSidesHavePassedAndNoneIsOff) {
    const OutcomeValues values = ValuesAt(5, 0, 0, Crawford::Before, 1);
    std::mt19937 rng(9);
    const Board race = RaceWithPlayer1Behind(rng);
    ASSERT_TRUE(NormalMatchMover::RacesForGammon(race, values));
    Board oneOff = race;
    oneOff.points[6] -= 1;
    oneOff.bearCount[0] = 1;
    EXPECT_FALSE(NormalMatchMover::RacesForGammon(oneOff, values));
    // One of player 1's checkers still behind player 2's on point 18.
    EXPECT_FALSE(NormalMatchMover::RacesForGammon(
        MakeBoard({{6, 14}, {20, 1}, {18, -3}, {22, -2}}, false), values));
    Board onBar = race;
    onBar.points[6] -= 1;
    onBar.checkersOnBar[0] = 1;
    EXPECT_FALSE(NormalMatchMover::RacesForGammon(onBar, values));
    EXPECT_FALSE(NormalMatchMover::RacesForGammon(Board(), values));
}

}  // namespace
}  // namespace bg
