// Training on one thread is reproducible: the same seed and settings give the same
// weights bit for bit, and a run resumed from its saved file equals one run straight
// through. Several threads train the networks together. The networks learn from both
// phases and the bear-off database keeps them out of the positions it holds.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "BearOffBuilder.h"
#include "TdTrainer.h"
#include "rules/strong/WeightsFile.h"

namespace bg {
namespace {

constexpr int kHidden = 8;
constexpr std::uint64_t kGames = 3;

std::vector<Network> Trained(std::uint64_t seed, std::uint64_t games, int threads = 1,
                             const BearOffDatabase* bearOff = nullptr) {
    std::vector<Network> networks = TdTrainer::Initial(kHidden, kHidden, seed);
    TdTrainer::Settings settings;
    settings.threads = threads;
    TdTrainer(settings).Train(networks, bearOff, games);
    return networks;
}

std::size_t Changed(const Network& a, const Network& b) {
    std::size_t changed = 0;
    for (std::size_t k = 0; k < a.Parameters().size(); ++k) {
        changed += a.Parameters()[k] != b.Parameters()[k] ? 1 : 0;
    }
    return changed;
}

TEST(TdTrainer, TheSameSeedGivesTheSameWeights) {
    const std::vector<Network> first = Trained(7, kGames);
    const std::vector<Network> again = Trained(7, kGames);
    const std::vector<Network> initial = TdTrainer::Initial(kHidden, kHidden, 7);
    for (std::size_t n = 0; n < first.size(); ++n) {
        EXPECT_EQ(first[n].Parameters(), again[n].Parameters());
        EXPECT_EQ(first[n].trainedGames, kGames);
        EXPECT_GT(Changed(first[n], initial[n]), 0u) << "network " << n << " learnt nothing";
    }
    EXPECT_NE(first[0].Parameters(), Trained(8, kGames)[0].Parameters());
}

TEST(TdTrainer, SeveralThreadsTrainTheNetworks) {
    const std::vector<Network> initial = TdTrainer::Initial(kHidden, kHidden, 3);
    const std::vector<Network> trained = Trained(3, 3 * kGames, 3);
    for (std::size_t n = 0; n < trained.size(); ++n) {
        EXPECT_EQ(trained[n].trainedGames, 3 * kGames);
        for (const float value : trained[n].Parameters()) {
            ASSERT_TRUE(std::isfinite(value));
        }
        EXPECT_GT(Changed(trained[n], initial[n]), trained[n].Parameters().size() / 10);
    }
}

TEST(TdTrainer, AResumedRunEqualsOneRunStraightThrough) {
    const std::string path = testing::TempDir() + "td-trainer-resume.bgnet";
    WeightsFile::Save(Trained(5, kGames), path);
    std::vector<Network> resumed = WeightsFile::Load(path);
    TdTrainer(TdTrainer::Settings{}).Train(resumed, nullptr, kGames);
    const std::vector<Network> straight = Trained(5, 2 * kGames);
    for (std::size_t n = 0; n < resumed.size(); ++n) {
        EXPECT_EQ(resumed[n].Parameters(), straight[n].Parameters());
        EXPECT_EQ(resumed[n].trainedGames, 2 * kGames);
    }
    std::remove(path.c_str());
}

// With a database for every bear-off of up to four checkers, the race network learns
// from fewer positions: its weights differ from those trained without it.
TEST(TdTrainer, TheBearOffDatabaseTakesOverThePositionsItHolds) {
    const BearOffDatabase bearOff = BearOffBuilder::Build(4, 2);
    const std::vector<Network> with = Trained(9, kGames, 1, &bearOff);
    const std::vector<Network> without = Trained(9, kGames);
    EXPECT_NE(with[1].Parameters(), without[1].Parameters());
    EXPECT_EQ(with[1].Parameters(), Trained(9, kGames, 1, &bearOff)[1].Parameters());
}

}  // namespace
}  // namespace bg
