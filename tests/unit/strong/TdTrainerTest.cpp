// Training on one thread is reproducible: the same seed and settings give the same
// weights bit for bit, and a run resumed from its saved file equals one run straight
// through. Several threads train the one network together; games against the rules'
// computer train other weights, as reproducibly.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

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

}  // namespace
}  // namespace bg
