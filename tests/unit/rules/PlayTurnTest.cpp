// The one turn player: PlayTurn asks its chooser once per listed move with the board
// and dice the game would show, and stops where the game stops; the rules' computer
// plays either side, player 1 as player 2 would on the board seen from the other side.
#include <gtest/gtest.h>

#include <random>
#include <stdexcept>

#include "ReferenceComputerPlayer.h"
#include "SelfPlayCorpus.h"
#include "TestBoards.h"
#include "rules/NormalComputer.h"
#include "rules/PlayTurn.h"

namespace bg {
namespace {

bool SameBoard(const Board& a, const Board& b) {
    return a.points == b.points && a.checkersOnBar == b.checkersOnBar &&
           a.bearCount == b.bearCount && a.player1Turn == b.player1Turn;
}

// Takes the last listed move each time and checks what it is shown against the board
// it expects: the turn's start, then the board after each move it was told of.
class CheckingChooser : public MoveChooser {
public:
    CheckingChooser(const Board& start, std::vector<int> dice)
        : expected_(start), dice_(std::move(dice)) {}

    std::size_t Choose(const Board& board, const std::vector<int>& diceValuesLeft,
                       const std::vector<Move>& validMoves) override {
        EXPECT_TRUE(SameBoard(board, expected_)) << "asked on another board";
        EXPECT_EQ(diceValuesLeft, dice_) << "asked with other dice";
        EXPECT_EQ(validMoves, board.GetValidMoves(diceValuesLeft)) << "asked with another list";
        ++asked;
        chosen_ = validMoves.back();
        return validMoves.size() - 1;
    }

    void Played(const Move& move, const Board& after) {
        EXPECT_EQ(move, chosen_) << "another move was played";
        Board expected = expected_;
        expected.ApplyMove(move);
        EXPECT_TRUE(SameBoard(after, expected));
        expected_ = after;
        dice_ = move.diceValuesLeft;
        ++played;
    }

    const Board& Expected() const { return expected_; }
    const std::vector<int>& DiceLeft() const { return dice_; }

    int asked = 0;
    int played = 0;

private:
    Board expected_;
    std::vector<int> dice_;
    Move chosen_{0, 0, false, {}, MoveType::Move};
};

TEST(PlayTurn, AsksForEachMoveWithTheBoardAndDiceLeftUntilNoneIsLeft) {
    std::mt19937 rng(41);
    int withMoveLeftUnplayable = 0;
    for (int n = 0; n < 500; ++n) {
        Board board = RandomPosition(rng);
        board.player1Turn = n % 2 == 0;
        const std::vector<int> dice = SelfPlayCorpus::Roll(rng);
        CheckingChooser chooser(board, dice);
        const bool won = PlayTurn(board, dice, chooser, [&chooser](const Move& m, const Board& b) {
            chooser.Played(m, b);
        });
        ASSERT_EQ(chooser.asked, chooser.played) << "position " << n;
        ASSERT_TRUE(SameBoard(board, chooser.Expected())) << "position " << n;
        const int mover = board.player1Turn ? 0 : 1;
        ASSERT_EQ(won, board.bearCount[mover] == Board::kCheckersPerSide) << "position " << n;
        if (!won) {
            ASSERT_TRUE(board.GetValidMoves(chooser.DiceLeft()).empty() ||
                        chooser.DiceLeft().empty())
                << "position " << n;
            withMoveLeftUnplayable += chooser.DiceLeft().empty() ? 0 : 1;
        }
    }
    EXPECT_GT(withMoveLeftUnplayable, 0) << "no turn ended with a value it could not play";
}

TEST(PlayTurn, StopsAtTheWinningBearOff) {
    Board board = MakeBoard({{0, 1}, {18, -5}, {20, -5}, {22, -5}}, true);
    board.bearCount = {14, 0};
    CheckingChooser chooser(board, {6, 5});
    EXPECT_TRUE(PlayTurn(board, {6, 5}, chooser,
                         [&chooser](const Move& m, const Board& b) { chooser.Played(m, b); }));
    EXPECT_EQ(chooser.asked, 1);
    EXPECT_EQ(board.bearCount[0], Board::kCheckersPerSide);
    EXPECT_TRUE(board.player1Turn);
}

TEST(PlayTurn, RefusesAnIndexOutsideTheList) {
    class OutOfRange : public MoveChooser {
        std::size_t Choose(const Board&, const std::vector<int>&,
                           const std::vector<Move>& validMoves) override {
            return validMoves.size();
        }
    } chooser;
    Board board;
    EXPECT_THROW(PlayTurn(board, {3, 1}, chooser), std::out_of_range);
}

// The computer's index for player 2 is the plain recursion's; for player 1 it is the
// move the plain recursion takes on the mirrored board, found in player 1's list.
TEST(NormalComputer, ChoosesAsTheRulesComputerForEitherSide) {
    std::mt19937 rng(17);
    NormalComputer computer;
    int asPlayer1 = 0;
    for (int n = 0; n < 2000; ++n) {
        Board board = RandomPosition(rng);
        board.player1Turn = n % 2 == 0;
        const std::vector<int> dice = SelfPlayCorpus::Roll(rng);
        const std::vector<Move> moves = board.GetValidMoves(dice);
        if (moves.empty()) {
            continue;
        }
        const std::size_t index = computer.Choose(board, dice, moves);
        ASSERT_LT(index, moves.size());
        if (!board.player1Turn) {
            ASSERT_EQ(index, ReferenceComputerPlayer::AISelectIndex(board, moves)) << n;
            continue;
        }
        const Board mirrored = Mirrored(board);
        const std::vector<Move> mirroredMoves = mirrored.GetValidMoves(dice);
        Board viaMirror = mirrored;
        viaMirror.ApplyMove(
            mirroredMoves[ReferenceComputerPlayer::AISelectIndex(mirrored, mirroredMoves)]);
        Board played = board;
        played.ApplyMove(moves[index]);
        ASSERT_TRUE(SameBoard(Mirrored(viaMirror), played)) << "position " << n;
        ++asPlayer1;
    }
    EXPECT_GT(asPlayer1, 500);
}

TEST(NormalComputer, RefusesAListThatIsNotTheBoards) {
    NormalComputer computer;
    const Board board = MakeBoard(
        {{5, 5}, {7, 3}, {12, 5}, {23, 2}, {0, -2}, {11, -5}, {16, -3}, {17, -1}, {18, -4}}, true);
    Board other = board;
    other.player1Turn = false;
    EXPECT_THROW(computer.Choose(board, {3, 1}, {}), std::invalid_argument);
    EXPECT_THROW(computer.Choose(board, {3, 1}, other.GetValidMoves({3, 1})),
                 std::invalid_argument);
}

}  // namespace
}  // namespace bg
