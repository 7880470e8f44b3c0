#include "Duel.h"

#include <atomic>
#include <cmath>
#include <exception>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

#include "rules/PlayTurn.h"

namespace bg {

namespace {

std::uint64_t SplitMix(std::uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

int RollDie(std::mt19937_64& rng) {
    return static_cast<int>(rng() % 6) + 1;
}

}  // namespace

int Duel::PlayGame(MoveChooser& player1, MoveChooser& player2, std::uint64_t seed,
                   std::uint64_t index) {
    std::mt19937_64 rng(SplitMix(seed ^ SplitMix(index / 2)));
    Board board;
    int first = 0;
    int second = 0;
    while (first == second) {
        first = RollDie(rng);
        second = RollDie(rng);
    }
    board.player1Turn = first > second;
    std::vector<int> dice = {first, second};
    for (int turn = 0; turn < kMaxTurns; ++turn) {
        if (PlayTurn(board, dice, board.player1Turn ? player1 : player2)) {
            return board.player1Turn ? 0 : 1;
        }
        board.player1Turn = !board.player1Turn;
        const int a = RollDie(rng);
        const int b = RollDie(rng);
        dice = a == b ? std::vector<int>{a, a, a, a} : std::vector<int>{a, b};
    }
    return -1;
}

Duel::Result Duel::Run(Level first, Level second, std::shared_ptr<const Network> network,
                       std::uint64_t games, std::uint64_t seed, int threads) {
    std::vector<std::int8_t> winners(games, -1);
    std::atomic<std::uint64_t> next{0};
    std::exception_ptr failure;
    std::mutex failureMutex;
    const auto work = [&] {
        try {
            for (std::uint64_t g = next++; g < games; g = next++) {
                const bool swapped = g % 2 == 1;
                const std::uint64_t moverSeed = SplitMix(seed + g);
                auto a = MakeChooser(first, network, moverSeed);
                auto b = MakeChooser(second, network, SplitMix(moverSeed));
                const int winningSeat =
                    swapped ? PlayGame(*b, *a, seed, g) : PlayGame(*a, *b, seed, g);
                // Seat 0 is player 1: the first level's seat unless swapped.
                const int winner = winningSeat < 0 ? -1 : swapped ? 1 - winningSeat : winningSeat;
                winners[g] = static_cast<std::int8_t>(winner);
            }
        } catch (...) {
            const std::lock_guard lock(failureMutex);
            failure = std::current_exception();
            next = games;
        }
    };
    std::vector<std::thread> pool;
    for (int t = 1; t < threads; ++t) {
        pool.emplace_back(work);
    }
    work();
    for (std::thread& thread : pool) {
        thread.join();
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
    Result result;
    for (const std::int8_t winner : winners) {
        if (winner < 0) {
            ++result.unfinished;
        } else {
            ++result.wins[static_cast<std::size_t>(winner)];
        }
    }
    return result;
}

std::array<double, 2> WilsonInterval95(std::uint64_t wins, std::uint64_t games) {
    if (games == 0) {
        return {0.0, 1.0};
    }
    constexpr double z = 1.959963984540054;
    const double n = static_cast<double>(games);
    const double p = static_cast<double>(wins) / n;
    const double centre = (p + z * z / (2 * n)) / (1 + z * z / n);
    const double half = z * std::sqrt(p * (1 - p) / n + z * z / (4 * n * n)) / (1 + z * z / n);
    return {std::max(0.0, centre - half), std::min(1.0, centre + half)};
}

}  // namespace bg
