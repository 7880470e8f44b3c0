// Training on one thread is reproducible: the same seed and settings give the same
// weights bit for bit, and a run resumed from its saved file equals one run straight
// through. Several threads train the one network together. In games against the rules'
// computer, the computer's turns are its own choices.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Choosers.h"
#include "StrongTestPositions.h"
#include "TdTrainer.h"
#include "rules/strong/WeightsFile.h"

namespace bg {
namespace {

constexpr int kHidden = 8;
constexpr std::uint64_t kGames = 2;

Network Trained(std::uint64_t seed, std::uint64_t games, int threads = 1, int computerPercent = 0) {
    Network network = TdTrainer::Initial(kHidden, seed);
    TdTrainer::Settings settings;
    settings.threads = threads;
    settings.computerPercent = computerPercent;
    TdTrainer(settings).Train(network, games);
    return network;
}

TEST(TdTrainer, TheSameSeedGivesTheSameWeights) {
    const Network first = Trained(7, kGames);
    const Network again = Trained(7, kGames);
    EXPECT_EQ(first.Parameters(), again.Parameters());
    EXPECT_EQ(first.trainedGames, kGames);
    EXPECT_NE(first.Parameters(), TdTrainer::Initial(kHidden, 7).Parameters());
    EXPECT_NE(first.Parameters(), Trained(8, kGames).Parameters());
}

TEST(TdTrainer, SeveralThreadsTrainOneNetwork) {
    const Network initial = TdTrainer::Initial(kHidden, 3);
    const Network trained = Trained(3, 3 * kGames, 3);
    EXPECT_EQ(trained.trainedGames, 3 * kGames);
    std::size_t changed = 0;
    for (std::size_t k = 0; k < trained.Parameters().size(); ++k) {
        ASSERT_TRUE(std::isfinite(trained.Parameters()[k]));
        changed += trained.Parameters()[k] != initial.Parameters()[k] ? 1 : 0;
    }
    EXPECT_GT(changed, trained.Parameters().size() / 10);
}

TEST(TdTrainer, AResumedRunEqualsOneRunStraightThrough) {
    const std::string path = testing::TempDir() + "td-trainer-resume.bgnet";
    WeightsFile::Save(Trained(5, kGames), path);
    Network resumed = WeightsFile::Load(path);
    TdTrainer(TdTrainer::Settings{}).Train(resumed, kGames);
    EXPECT_EQ(resumed.Parameters(), Trained(5, 2 * kGames).Parameters());
    EXPECT_EQ(resumed.trainedGames, 2 * kGames);
    std::remove(path.c_str());
}

TEST(TdTrainer, GamesAgainstTheComputerTrainOtherWeightsReproducibly) {
    const Network first = Trained(7, kGames, 1, 100);
    EXPECT_EQ(first.Parameters(), Trained(7, kGames, 1, 100).Parameters());
    EXPECT_EQ(first.trainedGames, kGames);
    EXPECT_NE(first.Parameters(), Trained(7, kGames).Parameters());
    EXPECT_NE(first.Parameters(), TdTrainer::Initial(kHidden, 7).Parameters());
}

// The computer's turn as the duels play it: its choices on the board itself, one
// listed move at a time, for whichever side is to move.
Board ComputerTurnOnBoard(Board board, std::vector<int> dice) {
    NormalChooser computer;
    std::vector<Move> moves = board.GetValidMoves(dice);
    while (!moves.empty()) {
        const Move move = moves.at(computer.Choose(board, dice, moves));
        if (board.ApplyMove(move)) {
            break;
        }
        dice = move.diceValuesLeft;
        moves = board.GetValidMoves(dice);
    }
    return board;
}

TEST(PlayTurn, PlaysTheComputersChoicesForEitherSide) {
    std::mt19937 rng(99);
    NormalChooser computer;
    WholeTurns turns;
    for (int n = 0; n < 300; ++n) {
        const Board board = RandomPositionEitherSide(rng);
        const std::vector<int> dice = RandomGameDice(rng);
        const MoverPosition start = MoverPosition::FromBoard(board);
        const auto wholeDice = WholeTurns::Dice::From(dice);
        const MoverPosition played = PlayTurn(computer, start, wholeDice, board.player1Turn);

        const Board expected = ComputerTurnOnBoard(board, dice);
        ASSERT_EQ(played.ToBoard(board.player1Turn).points, expected.points) << "position " << n;
        ASSERT_EQ(played.ToBoard(board.player1Turn).checkersOnBar, expected.checkersOnBar);
        ASSERT_EQ(played.ToBoard(board.player1Turn).bearCount, expected.bearCount);
        const auto& finals = turns.List(start, wholeDice, board.player1Turn);
        EXPECT_TRUE(std::any_of(finals.begin(), finals.end(),
                                [&](const WholeTurns::Final& f) { return f.position == played; }))
            << "position " << n;
    }
}

}  // namespace
}  // namespace bg
