// The standard move rule of match play: which listed moves stay in force.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "TestBoards.h"
#include "rules/NormalComputer.h"
#include "rules/PlayTurn.h"
#include "rules/match/StandardMoves.h"

namespace bg {
namespace {

Move Entry(int to, std::vector<int> left) {
    return Move(-1, to, false, std::move(left), MoveType::OffBar);
}

Move BearOff(int from, std::vector<int> left) {
    return Move(from, -1, false, std::move(left), MoveType::Bear);
}

struct RuleCase {
    std::string name;
    Board board;
    std::vector<int> dice;
    int most;
    std::vector<Move> inForce;
};

// Player 1 moves towards index 0; -2 is a point player 2 holds.
std::vector<RuleCase> RuleCases() {
    return {
        // 10-5-3 and 10-3-5 both end on the held index 2: one value only, so the 5.
        {"OnlyTheLargerDie", MakeBoard({{10, 1}, {2, -2}}, true), {5, 3}, 1, {Plain(10, 5, {3})}},
        {"OnlyTheLargerDieWhicheverComesFirst",
         MakeBoard({{10, 1}, {2, -2}}, true),
         {3, 5},
         1,
         {Plain(10, 5, {3})}},
        // The 5 is blocked at once: the 3 is the only value and stays.
        {"OnlyTheSmallerDieWhenTheLargerCannotMove",
         MakeBoard({{10, 1}, {2, -2}, {5, -2}}, true),
         {5, 3},
         1,
         {Plain(10, 7, {5})}},
        // 20-19 leaves the 6 no move (19-13 and 8-2 are held); 20-14 then 8-7 uses both.
        {"OnlyTheOrderThatPlaysBoth",
         MakeBoard({{20, 1}, {8, 1}, {13, -2}, {2, -2}}, true),
         {6, 1},
         2,
         {Plain(20, 14, {1}), Plain(8, 7, {6}), Plain(8, 1, {})}},
        // Entering with the 5 leaves the 6 nothing; entering with the 6 lets 10-5 follow.
        {"OnlyTheEntryThatPlaysBoth",
         MakeBoard({{10, 1}, {13, -2}, {4, -2}}, true, {1, 0}),
         {6, 5},
         2,
         {Entry(18, {5})}},
        // Bearing off the last checker with the 6 ends the game: it counts as both.
        {"TheWinningBearOffCountsAsBoth",
         MakeBoard({{5, 1}, {20, -1}}, true),
         {6, 2},
         2,
         {Plain(5, 3, {6}), BearOff(5, {2})}},
        // Player 2 (towards index 23): 13+5-3 and 13+3+5 end on the held index 21.
        {"PlayerTwoOnlyTheLargerDie",
         MakeBoard({{13, -1}, {21, 2}}, false),
         {3, 5},
         1,
         {Plain(13, 18, {3})}},
        // Of four 4s only two can be played (23-19-15 and 10-6-2 stop at held points);
        // every single move begins such a play.
        {"ADoubleAsFarAsItGoes",
         MakeBoard({{23, 1}, {10, 1}, {15, -2}, {2, -2}}, true),
         {4, 4, 4, 4},
         2,
         {Plain(10, 6, {4, 4, 4}), Plain(23, 19, {4, 4, 4})}},
        {"NoMoveAtAll", MakeBoard({{10, 1}, {5, -2}, {7, -2}}, true), {5, 3}, 0, {}},
    };
}

TEST(StandardMoves, KeepsExactlyTheMovesThatBeginTheMostPlay) {
    for (const RuleCase& rule : RuleCases()) {
        SCOPED_TRACE(rule.name);
        EXPECT_EQ(MostDicePlayable(rule.board, rule.dice), rule.most);
        EXPECT_EQ(StandardMoves(rule.board, rule.dice), rule.inForce);
        EXPECT_EQ(MovesInForce(rule.board, rule.dice, MoveRule::Standard), rule.inForce);
    }
}

TEST(StandardMoves, TheFreeRuleIsTheBoardsOwnList) {
    for (const RuleCase& rule : RuleCases()) {
        SCOPED_TRACE(rule.name);
        EXPECT_EQ(MovesInForce(rule.board, rule.dice, MoveRule::Free),
                  rule.board.GetValidMoves(rule.dice));
    }
}

TEST(StandardMoves, TheStartingRollsKeepTheWholeList) {
    for (int a = 1; a <= 6; ++a) {
        for (int b = 1; b <= 6; ++b) {
            const std::vector<int> dice =
                a == b ? std::vector<int>{a, a, a, a} : std::vector<int>{a, b};
            EXPECT_EQ(StandardMoves(Board(), dice), Board().GetValidMoves(dice)) << a << b;
        }
    }
}

// The reference: every sequence of listed moves (combined ones too), played out
// without memory, and the larger-die rule applied to what it finds.
int LongestPlay(const Board& board, const std::vector<int>& dice) {
    int best = 0;
    for (const Move& move : board.GetValidMoves(dice)) {
        Board next = board;
        const int used = static_cast<int>(dice.size() - move.diceValuesLeft.size());
        const int rest = next.ApplyMove(move) ? static_cast<int>(move.diceValuesLeft.size())
                                              : LongestPlay(next, move.diceValuesLeft);
        best = std::max(best, used + rest);
    }
    return best;
}

std::vector<Move> ReferenceStandardMoves(const Board& board, const std::vector<int>& dice) {
    const int most = LongestPlay(board, dice);
    std::vector<Move> kept;
    for (const Move& move : board.GetValidMoves(dice)) {
        Board next = board;
        const int used = static_cast<int>(dice.size() - move.diceValuesLeft.size());
        const int rest = next.ApplyMove(move) ? static_cast<int>(move.diceValuesLeft.size())
                                              : LongestPlay(next, move.diceValuesLeft);
        if (used + rest == most) {
            kept.push_back(move);
        }
    }
    if (most == 1 && dice.size() == 2 && dice[0] != dice[1]) {
        const int larger = std::max(dice[0], dice[1]);
        const int smaller = std::min(dice[0], dice[1]);
        const auto playsSmaller = [&](const Move& m) { return m.diceValuesLeft[0] == larger; };
        if (!std::all_of(kept.begin(), kept.end(), playsSmaller)) {
            std::erase_if(kept, playsSmaller);
        }
        EXPECT_TRUE(std::all_of(kept.begin(), kept.end(), [&](const Move& m) {
            return m.diceValuesLeft == std::vector<int>{smaller} ||
                   m.diceValuesLeft == std::vector<int>{larger};
        }));
    }
    return kept;
}

// One to three checkers of the mover (sometimes one on the bar) against up to seven
// held points: positions where the rule often leaves moves out. Player 2 moves on the
// same position turned round in every other one.
Board CrampedPosition(std::mt19937& rng, bool player1Moves) {
    Board board = MakeBoard({}, true);
    int held = 0;
    for (int k = 0; k < 7; ++k) {
        const auto point = static_cast<std::size_t>(rng() % 24);
        if (board.points[point] == 0) {
            board.points[point] = -2;
            held += 2;
        }
    }
    const int mine = 1 + static_cast<int>(rng() % 3);
    int placed = 0;
    if (rng() % 4 == 0) {
        board.checkersOnBar[0] = 1;
        placed = 1;
    }
    while (placed < mine) {
        const auto point = static_cast<std::size_t>(rng() % 24);
        if (board.points[point] >= 0) {
            board.points[point] += 1;
            ++placed;
        }
    }
    board.bearCount = {Board::kCheckersPerSide - mine, Board::kCheckersPerSide - held};
    if (player1Moves) {
        return board;
    }
    Board turned = board;
    for (std::size_t p = 0; p < 24; ++p) {
        turned.points[p] = -board.points[23 - p];
    }
    turned.checkersOnBar = {board.checkersOnBar[1], board.checkersOnBar[0]};
    turned.bearCount = {board.bearCount[1], board.bearCount[0]};
    turned.player1Turn = false;
    return turned;
}

TEST(StandardMoves, AgreesWithPlayingEverySequenceOutOnCrampedPositions) {
    std::mt19937 rng(2024);
    int leftOut = 0;
    for (int i = 0; i < 3000; ++i) {
        const Board board = CrampedPosition(rng, i % 2 == 0);
        const int a = static_cast<int>(rng() % 6) + 1;
        const int b = static_cast<int>(rng() % 6) + 1;
        const std::vector<int> dice =
            a == b ? std::vector<int>{a, a, a, a} : std::vector<int>{a, b};
        const std::vector<Move> inForce = StandardMoves(board, dice);
        ASSERT_EQ(inForce, ReferenceStandardMoves(board, dice))
            << "position " << i << " dice " << a << b;
        leftOut += inForce.size() < board.GetValidMoves(dice).size() ? 1 : 0;
    }
    // The positions must exercise the rule: about one in ten leaves moves out.
    EXPECT_GT(leftOut, 150);
}

TEST(StandardMoves, ATurnPlayedUnderTheRuleUsesTheMostValues) {
    std::mt19937 rng(7);
    NormalComputer computer;
    const MoveLister standard = [](const Board& board, const std::vector<int>& dice) {
        return StandardMoves(board, dice);
    };
    for (int i = 0; i < 400; ++i) {
        Board board = CrampedPosition(rng, i % 2 == 0);
        const int a = static_cast<int>(rng() % 6) + 1;
        const int b = static_cast<int>(rng() % 6) + 1;
        const std::vector<int> dice =
            a == b ? std::vector<int>{a, a, a, a} : std::vector<int>{a, b};
        const int most = MostDicePlayable(board, dice);
        int used = 0;
        std::vector<int> left = dice;
        const auto count = [&](const Move& move, const Board&) {
            used += static_cast<int>(left.size() - move.diceValuesLeft.size());
            left = move.diceValuesLeft;
        };
        const bool won = PlayTurn(board, dice, computer, count, standard);
        EXPECT_TRUE(won || used == most) << "position " << i << " dice " << a << b;
    }
}

}  // namespace
}  // namespace bg
