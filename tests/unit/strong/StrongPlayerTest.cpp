// The strong player with the shipped weights: every answer is a listed move, a turn
// played move by move is the turn it chose (however the work is sliced), and it
// finds the plain best play in a few positions, for either side.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "StrongTestPositions.h"
#include "TestBoards.h"
#include "rules/NormalComputer.h"
#include "rules/PlayTurn.h"
#include "rules/match/StandardMoves.h"
#include "rules/strong/StrongPlayer.h"

namespace bg {
namespace {

std::shared_ptr<const Evaluator> Shipped() {
    static const auto evaluator = Evaluator::Load(BG_STRONG_WEIGHTS_PATH, BG_BEAROFF_DATABASE_PATH);
    return evaluator;
}

// The board after `player` plays the turn as the game does, asking again after
// every move.
Board PlayedTurn(StrongPlayer& player, Board board, const std::vector<int>& dice) {
    PlayTurn(board, dice, player);
    return board;
}

bool SameBoard(const Board& a, const Board& b) {
    return a.points == b.points && a.checkersOnBar == b.checkersOnBar && a.bearCount == b.bearCount;
}

TEST(StrongPlayer, PlaysTheTurnItChoseOneListedMoveAtATime) {
    std::mt19937 rng(99);
    StrongPlayer whole(Shipped());
    StrongPlayer sliced(Shipped());
    StrongSearch search(StrongSearch::ForStrong());
    for (int n = 0; n < BG_STRONG_PLAYER_POSITIONS; ++n) {
        const Board board = RandomPositionEitherSide(rng);
        const std::vector<int> dice = RandomGameDice(rng);
        if (board.GetValidMoves(dice).empty()) {
            continue;
        }
        search.Start(*Shipped(), MoverPosition::FromBoard(board), WholeTurns::Dice::From(dice),
                     board.player1Turn, whole.Values());
        while (!search.Step()) {
        }
        const Board chosen = search.Chosen().position.ToBoard(board.player1Turn);

        const Board played = PlayedTurn(whole, board, dice);
        ASSERT_TRUE(SameBoard(played, chosen)) << "position " << n;

        int slices = 1;
        while (!sliced.Think(board, dice)) {
            ++slices;
        }
        ASSERT_TRUE(SameBoard(PlayedTurn(sliced, board, dice), chosen)) << "position " << n;
        ASSERT_LE(slices, StrongSearch::MaxSlices(StrongSearch::ForStrong())) << "position " << n;
    }
}

// Another player takes another move of the list in the middle of the turn: the next
// answer is the one a player without a plan gives there.
TEST(StrongPlayer, ChoosesAfreshWhenAMoveLeavesItsPlan) {
    std::mt19937 rng(5);
    StrongPlayer player(Shipped());
    int compared = 0;
    for (int n = 0; n < BG_STRONG_PLAYER_POSITIONS; ++n) {
        const Board board = RandomPositionEitherSide(rng);
        const std::vector<int> dice = RandomGameDice(rng);
        const std::vector<Move> moves = board.GetValidMoves(dice);
        if (moves.size() < 2) {
            continue;
        }
        const std::size_t planned = player.SelectMoveIndex(board, dice, moves);
        const Move& taken = moves[(planned + 1 + rng() % (moves.size() - 1)) % moves.size()];
        Board after = board;
        const std::vector<Move> left = after.ApplyMove(taken)
                                           ? std::vector<Move>{}
                                           : after.GetValidMoves(taken.diceValuesLeft);
        if (left.empty()) {
            continue;
        }
        StrongPlayer fresh(Shipped());
        ASSERT_EQ(player.SelectMoveIndex(after, taken.diceValuesLeft, left),
                  fresh.SelectMoveIndex(after, taken.diceValuesLeft, left))
            << "position " << n;
        ++compared;
    }
    EXPECT_GT(compared, BG_STRONG_PLAYER_POSITIONS / 4) << "too few turns left a move to play";
}

// Under the standard move rule of match play the player is given that rule's lists and
// plays the turn its search chose among the plays the rule allows.
TEST(StrongPlayer, PlaysTheStandardRulesListsInMatchPlay) {
    std::mt19937 rng(12);
    StrongPlayer player(Shipped());
    player.SetMoveRule(MoveRule::Standard);
    StrongSearch search(StrongSearch::ForStrong());
    const MoveLister inForce = [](const Board& board, const std::vector<int>& dice) {
        return MovesInForce(board, dice, MoveRule::Standard);
    };
    // Few random positions are ones where the rule matters: past the counted positions,
    // only those are played, until enough of them have been.
    constexpr int kRestrictedPositions = 3;
    int restricted = 0;
    for (int n = 0; n < BG_STRONG_PLAYER_POSITIONS || restricted < kRestrictedPositions; ++n) {
        ASSERT_LT(n, 100 * BG_STRONG_PLAYER_POSITIONS) << "the rule never mattered";
        const Board board = RandomPositionEitherSide(rng);
        const std::vector<int> dice = RandomGameDice(rng);
        const bool matters = board.GetValidMoves(dice).size() != inForce(board, dice).size();
        if (n >= BG_STRONG_PLAYER_POSITIONS && !matters) {
            continue;
        }
        const auto wholeDice = WholeTurns::Dice::From(dice);
        search.Start(*Shipped(), MoverPosition::FromBoard(board), wholeDice, board.player1Turn,
                     player.Values(), MoveRule::Standard);
        while (!search.Step()) {
        }
        Board played = board;
        PlayTurn(played, dice, player, {}, inForce);
        ASSERT_TRUE(SameBoard(played, search.Chosen().position.ToBoard(board.player1Turn)))
            << "position " << n;
        restricted += matters ? 1 : 0;
    }
}

TEST(StrongPlayer, RefusesAListThatIsNotTheBoards) {
    StrongPlayer player(Shipped());
    const Board board;
    EXPECT_THROW(player.SelectMoveIndex(board, {3, 1}, {}), std::invalid_argument);
    Board other;
    other.player1Turn = false;
    EXPECT_THROW(player.SelectMoveIndex(board, {3, 1}, other.GetValidMoves({3, 1})),
                 std::invalid_argument);
}

struct PlainPlay {
    const char* name;
    Board board;  // player 1 to move
    std::vector<int> dice;
    bool (*found)(const Board& after);
};

class StrongPlayerFinds : public testing::TestWithParam<PlainPlay> {};

// Each position as player 1 and, mirrored, as player 2, at every depth of search.
TEST_P(StrongPlayerFinds, ThePlainBestPlay) {
    const PlainPlay& play = GetParam();
    StrongSearch::Settings greedy;
    greedy.plies = 0;
    for (const StrongSearch::Settings& settings :
         {greedy, StrongSearch::ForStrong(), StrongSearch::ForExpert()}) {
        StrongPlayer player(Shipped(), settings);
        EXPECT_TRUE(play.found(PlayedTurn(player, play.board, play.dice))) << "as player 1";
        const Board mirrored = PlayedTurn(player, Mirrored(play.board), play.dice);
        EXPECT_TRUE(play.found(Mirrored(mirrored))) << "as player 2";
    }
}

INSTANTIATE_TEST_SUITE_P(Positions, StrongPlayerFinds,
                         testing::Values(
                             // Two checkers on each of the 1 and 2 points against four on the
                             // opponent's 6 point: bear two off (2/off, 1/off) to finish next turn
                             // for sure, rather than leave three that need a double.
                             PlainPlay{"BearOffTwoCheckers",
                                       MakeBoard({{0, 2}, {1, 2}, {18, -4}}, true),
                                       {2, 1},
                                       [](const Board& after) { return after.bearCount[0] == 13; }},
                             // Player 2's straggler on 8 faces a five-point board: hit it and make
                             // the point (11/8*, 9/8) rather than leave it to run or hit it loose.
                             PlainPlay{"HitTheBlotMakingThePoint",
                                       MakeBoard({{0, 2},
                                                  {1, 2},
                                                  {2, 2},
                                                  {3, 2},
                                                  {4, 2},
                                                  {9, 3},
                                                  {11, 1},
                                                  {12, 1},
                                                  {8, -1},
                                                  {18, -3},
                                                  {19, -3},
                                                  {20, -3},
                                                  {21, -3},
                                                  {22, -2}},
                                                 true),
                                       {3, 1},
                                       [](const Board& after) {
                                           return after.checkersOnBar[1] == 1 &&
                                                  after.points[8] == 2;
                                       }},
                             // Far ahead in the race with one checker back: run it past every
                             // opponent checker (22/11) instead of stopping among them.
                             PlainPlay{"EscapeTheLastChecker",
                                       MakeBoard({{0, 3},
                                                  {1, 3},
                                                  {2, 2},
                                                  {3, 2},
                                                  {4, 2},
                                                  {5, 2},
                                                  {22, 1},
                                                  {12, -3},
                                                  {13, -2},
                                                  {14, -2},
                                                  {15, -2},
                                                  {18, -2},
                                                  {19, -2},
                                                  {20, -2}},
                                                 true),
                                       {6, 5},
                                       [](const Board& after) {
                                           for (int i = 12; i < Board::kPointCount; ++i) {
                                               if (after.points[i] > 0) {
                                                   return false;
                                               }
                                           }
                                           return after.points[11] == 1;
                                       }}),
                         [](const testing::TestParamInfo<PlainPlay>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace bg
