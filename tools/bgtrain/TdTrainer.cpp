/*
 * Creates a network with random weights and runs numbered games on it through SelfPlayLearner. A
 * game's number, mixed with the training seed, decides its dice and whether the computer takes a
 * side. One thread trains the network directly; several draw game numbers from a common counter
 * and meet in SharedWeights. The count of trained games moves on only after all the games are
 * done, and the next call starts from it.
 */
#include "TdTrainer.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

#include "SelfPlayLearner.h"
#include "SharedWeights.h"

namespace bg {

namespace {

constexpr float kInitialRange = 0.1f;  // initial weights are uniform in +-this

std::uint64_t SplitMix(std::uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

std::uint64_t GameSeed(const Network& network, std::uint64_t game) {
    // The game number is mixed before the xor; otherwise seed 1 with game 2 and seed 2 with game 1
    // would give the same dice.
    return SplitMix(network.trainingSeed ^ SplitMix(game));
}

SelfPlayLearner::Computer ComputerOf(const TdTrainer::Settings& settings, std::uint64_t game,
                                     std::uint64_t gameSeed) {
    // At 10 percent, games 0 to 9 of each hundred are against the computer. Going by the game
    // number keeps the pattern across resumed runs.
    if (static_cast<int>(game % 100) >= settings.computerPercent) {
        return SelfPlayLearner::Computer::None;
    }
    return (gameSeed >> 63) != 0 ? SelfPlayLearner::Computer::Player1
                                 : SelfPlayLearner::Computer::Player2;
}

}  // namespace

Network TdTrainer::Initial(int hiddenCount, std::uint64_t seed) {
    Network network(hiddenCount);
    network.trainingSeed = seed;
    std::uint64_t state = seed;
    for (float& value : network.Parameters()) {
        state = SplitMix(state);
        // The shift leaves 24 bits, which a float holds exactly, so the quotient stays below 1. A
        // unit of 0.75 becomes a weight of 0.05.
        const float unit = static_cast<float>(state >> 40) / static_cast<float>(1 << 24);  // [0, 1)
        value = (2.0f * unit - 1.0f) * kInitialRange;
    }
    return network;
}

void TdTrainer::Train(Network& network, std::uint64_t games) const {
    const std::uint64_t first = network.trainedGames;
    if (settings_.threads <= 1) {
        SelfPlayLearner learner(settings_.alpha, settings_.lambda);
        for (std::uint64_t g = first; g < first + games; ++g) {
            const std::uint64_t seed = GameSeed(network, g);
            learner.PlayGame(network, seed, nullptr, ComputerOf(settings_, g, seed));
        }
        network.trainedGames += games;
        return;
    }

    SharedWeights shared(network);
    std::atomic<std::uint64_t> next{first};
    const auto work = [&] {
        SelfPlayLearner learner(settings_.alpha, settings_.lambda);
        Network local(network.HiddenCount());  // filled from the shared network per game
        // The atomic increment gives each game to one thread. Each thread stops at its first
        // number past the end.
        for (std::uint64_t g = next++; g < first + games; g = next++) {
            const std::uint64_t seed = GameSeed(network, g);
            learner.PlayGame(local, seed, &shared, ComputerOf(settings_, g, seed));
        }
    };
    std::vector<std::thread> pool;
    for (int t = 0; t < settings_.threads; ++t) {
        pool.emplace_back(work);
    }
    // The workers use `shared` and `next` by reference, so they must finish before this function
    // returns.
    for (std::thread& thread : pool) {
        thread.join();
    }
    network.trainedGames += games;
}

}  // namespace bg
