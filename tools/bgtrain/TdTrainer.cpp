/*
 * Creates the pair of networks and runs the training games on them. Train numbers the games
 * onwards from the stored count and gives each a seed of its own. One thread plays them in order
 * on the networks themselves, while several threads draw game numbers from a common counter and
 * meet through the shared weights.
 */
#include "TdTrainer.h"

#include <atomic>
#include <deque>
#include <stdexcept>
#include <thread>

#include "SelfPlayLearner.h"
#include "SharedWeights.h"

namespace bg {

namespace {

constexpr float kInitialRange = 0.1f;  // initial weights are uniform in +-this

// Each step can be undone modulo 2^64, so different inputs give different results.
std::uint64_t SplitMix(std::uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

// The game number is mixed before the xor; otherwise seed 1 with game 2 and seed 2 with game 1
// would both give 3 and play the same game.
std::uint64_t GameSeed(const Network& network, std::uint64_t game) {
    return SplitMix(network.trainingSeed ^ SplitMix(game));
}

void Randomise(Network& network, std::uint64_t& state) {
    for (float& value : network.Parameters()) {
        state = SplitMix(state);
        // The top 24 bits fit a float exactly, so unit stays below 1. A unit of 0.75 gives a
        // weight of 0.05.
        const float unit = static_cast<float>(state >> 40) / static_cast<float>(1 << 24);  // [0, 1)
        value = (2.0f * unit - 1.0f) * kInitialRange;
    }
}

}  // namespace

std::vector<Network> TdTrainer::Initial(int contactHidden, int raceHidden, std::uint64_t seed) {
    std::vector<Network> networks;
    networks.emplace_back(Network::Kind::Outcomes, Network::Phase::Contact, contactHidden);
    networks.emplace_back(Network::Kind::Outcomes, Network::Phase::Race, raceHidden);
    // The state runs on from the contact network into the race network, so the two don't start
    // from the same numbers.
    std::uint64_t state = seed;
    for (Network& network : networks) {
        network.trainingSeed = seed;
        Randomise(network, state);
    }
    return networks;
}

void TdTrainer::Train(std::vector<Network>& networks, const BearOffDatabase* bearOff,
                      std::uint64_t games) const {
    // The learner picks a network by its place in the vector, so the order matters as well as the
    // number.
    if (networks.size() != 2 || networks[0].GetPhase() != Network::Phase::Contact ||
        networks[1].GetPhase() != Network::Phase::Race) {
        throw std::invalid_argument("training takes a contact network and a race network");
    }
    const std::uint64_t first = networks[0].trainedGames;
    if (settings_.threads <= 1) {
        SelfPlayLearner learner(settings_.alpha, bearOff);
        for (std::uint64_t g = first; g < first + games; ++g) {
            learner.PlayGame(networks, GameSeed(networks[0], g));
        }
    } else {
        // A deque builds its elements in place and never moves them, which the mutex inside
        // SharedWeights requires.
        std::deque<SharedWeights> shared;
        for (Network& network : networks) {
            shared.emplace_back(network);
        }
        std::atomic<std::uint64_t> next{first};
        const auto work = [&] {
            SelfPlayLearner learner(settings_.alpha, bearOff);
            std::vector<Network> local = networks;  // filled from the shared ones per game
            // Each number goes to one thread only. With first 100 and games 3, the numbers 100 to
            // 102 are played and a thread that draws 103 or more stops.
            for (std::uint64_t g = next++; g < first + games; g = next++) {
                learner.PlayGame(local, GameSeed(networks[0], g), &shared);
            }
        };
        std::vector<std::thread> pool;
        for (int t = 0; t < settings_.threads; ++t) {
            pool.emplace_back(work);
        }
        for (std::thread& thread : pool) {
            thread.join();
        }
    }
    // Set once all the games are over, so that the next call starts at the first unplayed number.
    for (Network& network : networks) {
        network.trainedGames = first + games;
    }
}

}  // namespace bg
