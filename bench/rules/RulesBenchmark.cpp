// Speed of the computer's decision and of move listing over a corpus of player-2
// decisions from seeded self-play (every double included), against the plain
// recursion. Run: build/<preset>/bench/rules/bench_rules
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <set>
#include <utility>
#include <vector>

#include "ReferenceComputerPlayer.h"
#include "SelfPlayCorpus.h"
#include "TimeSummary.h"

namespace bg {
namespace {

constexpr std::size_t kCorpusSize = 100000;
constexpr std::uint32_t kCorpusSeed = 1;
constexpr int kRepeats = 3;  // each decision is timed this often; the fastest run counts

const std::vector<SelfPlayCorpus::Decision>& Corpus() {
    // Collected on first use and then shared by the benchmarks. Callers touch it before their
    // timed loop starts, so the self-play is not part of a measurement.
    static const std::vector<SelfPlayCorpus::Decision> corpus =
        SelfPlayCorpus::Collect(kCorpusSeed, kCorpusSize);
    return corpus;
}

// Returns one time per decision in corpus order; BM_AISelectMoveCorpus relies on times[i]
// belonging to Corpus()[i].
template <class Choose>
std::vector<double> DecisionMicroseconds(Choose choose) {
    std::vector<double> times;
    times.reserve(Corpus().size());
    for (const SelfPlayCorpus::Decision& decision : Corpus()) {
        // Starts above any real time so that the first run replaces it. Taking the minimum drops
        // interruptions: runs of 5.0, 4.2 and 9.7 us count as 4.2.
        double fastest = 1e300;
        for (int r = 0; r < kRepeats; ++r) {
            const auto start = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize(choose(decision));
            const auto end = std::chrono::steady_clock::now();
            fastest =
                std::min(fastest, std::chrono::duration<double, std::micro>(end - start).count());
        }
        times.push_back(fastest);
    }
    return times;
}

// The prefix keeps several summaries apart in one benchmark's counters: "plain_" yields
// "plain_mean_us", which the speedup figures later look up by that name.
void Report(benchmark::State& state, std::vector<double> times, const char* prefix) {
    const TimeSummary summary = TimeSummary::Of(std::move(times));
    const std::string p = prefix;
    state.counters[p + "median_us"] = summary.median;
    state.counters[p + "p99_us"] = summary.p99;
    state.counters[p + "max_us"] = summary.max;
    state.counters[p + "mean_us"] = summary.mean;
}

// Turns the chosen Move into its index so that it can be compared with ReferenceChoice. If equal
// moves are listed, the first one's index results; a move not in the list would give moves.size().
// The search through the list is part of the measured time.
std::size_t FastChoice(const SelfPlayCorpus::Decision& d) {
    const Move chosen = d.board.AISelectMove(d.board, d.moves);
    return static_cast<std::size_t>(std::find(d.moves.begin(), d.moves.end(), chosen) -
                                    d.moves.begin());
}

std::size_t ReferenceChoice(const SelfPlayCorpus::Decision& d) {
    return ReferenceComputerPlayer::AISelectIndex(d.board, d.moves);
}

// The distribution of AISelectMove times over the corpus, and the plain recursion's.
void BM_AISelectMoveCorpus(benchmark::State& state) {
    std::set<int> doubles;
    for (const SelfPlayCorpus::Decision& d : Corpus()) {
        // Four dice mean a double, so its first die names it. The set keeps distinct values, and
        // six in the end means that every double occurred.
        if (d.dice.size() == 4) {
            doubles.insert(d.dice[0]);
        }
    }
    for (auto _ : state) {
        const std::vector<double> times = DecisionMicroseconds(FastChoice);
        Report(state, times, "");
        // The same over the decisions with a real choice (two or more moves listed).
        std::vector<double> choices;
        for (std::size_t i = 0; i < times.size(); ++i) {
            // Decisions with no move or a single one leave nothing to choose and would pull the
            // median down, so they are left out of this summary.
            if (Corpus()[i].moves.size() >= 2) {
                choices.push_back(times[i]);
            }
        }
        Report(state, choices, "choice_");
        state.counters["choice_decisions"] = static_cast<double>(choices.size());
    }
    // Run after the loop, so the plain recursion's cost shows only in its own counters and not in
    // the benchmark's reported time.
    Report(state, DecisionMicroseconds(ReferenceChoice), "plain_");
    std::size_t mismatches = 0;
    for (const SelfPlayCorpus::Decision& d : Corpus()) {
        // A separate untimed pass over the corpus checks that both players pick the same index;
        // the speedup means little unless the count is 0.
        mismatches += FastChoice(d) != ReferenceChoice(d) ? 1 : 0;
    }
    state.counters["decisions"] = static_cast<double>(Corpus().size());
    state.counters["doubles_seen"] = static_cast<double>(doubles.size());
    state.counters["mismatches"] = static_cast<double>(mismatches);
    // Needs both Report calls to have run, as it reads back their counters: a plain mean of 300 us
    // against 10 us gives 30.
    state.counters["speedup_mean"] = state.counters["plain_mean_us"] / state.counters["mean_us"];
    state.counters["speedup_max"] = state.counters["plain_max_us"] / state.counters["max_us"];
}
BENCHMARK(BM_AISelectMoveCorpus)->Unit(benchmark::kMillisecond)->Iterations(1);

// Lists per second over the corpus positions and dice.
void BM_GetValidMovesCorpus(benchmark::State& state) {
    const auto& corpus = Corpus();
    std::size_t i = 0;
    for (auto _ : state) {
        const SelfPlayCorpus::Decision& d = corpus[i];
        benchmark::DoNotOptimize(d.board.GetValidMoves(d.dice));
        // Wraps to the first decision after the last, because the library picks the iteration
        // count and it may exceed the corpus size.
        i = i + 1 == corpus.size() ? 0 : i + 1;
    }
    // Each iteration lists the moves of one decision, so the items per second are lists per
    // second.
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}
BENCHMARK(BM_GetValidMovesCorpus);

// The opening decision of the worked example ([4, 6] from the start).
void BM_AISelectMoveOpening(benchmark::State& state) {
    Board board;
    board.player1Turn = false;
    // Listed once, after the turn is set to player 2, so that the loop times the choice alone.
    const std::vector<Move> moves = board.GetValidMoves({4, 6});
    for (auto _ : state) {
        benchmark::DoNotOptimize(board.AISelectMove(board, moves));
    }
}
BENCHMARK(BM_AISelectMoveOpening);

// A hard case found among random positions: blots everywhere and four 1s to play.
void BM_AISelectMoveSpreadBlotsFourOnes(benchmark::State& state) {
    Board board;
    board.points = {-1, 1,  2, -2, 1,  2,  2,  1,  -1, -1, -1, 1,
                    -1, -1, 1, 1,  -1, -1, -2, -1, -2, 1,  1,  1};
    board.player1Turn = false;
    const std::vector<Move> moves = board.GetValidMoves({1, 1, 1, 1});
    for (auto _ : state) {
        benchmark::DoNotOptimize(board.AISelectMove(board, moves));
    }
    // The plain recursion is timed by hand in a single run after the loop, through a lambda called
    // on the spot; the fast player's time is the benchmark's own figure.
    state.counters["plain_us"] = [&] {
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(ReferenceComputerPlayer::AISelectIndex(board, moves));
        return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
            .count();
    }();
}
BENCHMARK(BM_AISelectMoveSpreadBlotsFourOnes)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace bg

BENCHMARK_MAIN();
