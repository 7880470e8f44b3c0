// Time of one cube decision (double, or take or pass) at each level, over the turn
// starts of a seeded self-play corpus at a few match scores: the strong level's (its
// chances before and after each roll, then the match equity table and the live-cube
// model) and the normal level's pip-count rule; and the one-off building of the match
// equity table. Times are the thread's CPU time, so a busy machine does not inflate them.
// Run: build/<preset>/bench/rules/bench_cube
#include <benchmark/benchmark.h>

#include <ctime>
#include <memory>
#include <vector>

#include "SelfPlayCorpus.h"
#include "TimeSummary.h"
#include "rules/match/CubeDecisions.h"
#include "rules/strong/CubeChances.h"
#include "rules/strong/Evaluator.h"

namespace bg {
namespace {

constexpr std::size_t kCorpusSize = 3000;
constexpr std::uint32_t kCorpusSeed = 1;

double ThreadMicros() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
}

// The positions of the corpus where player 2 is about to throw.
const std::vector<Board>& Positions() {
    static const std::vector<Board> positions = [] {
        std::vector<Board> boards;
        for (const SelfPlayCorpus::Decision& d :
             SelfPlayCorpus::Collect(kCorpusSeed, kCorpusSize)) {
            if (d.dice.size() == 4 || (d.dice.size() == 2 && d.dice[0] != d.dice[1])) {
                boards.push_back(d.board);
            }
        }
        return boards;
    }();
    return positions;
}

// 0-0 in 7, 2-away 4-away, and the trailer post-Crawford at 3-away.
std::vector<MatchScore> Scores() {
    return {MatchScore(7), MatchScore::Restore(7, {5, 3}, MatchScore::Crawford::Before, 2),
            MatchScore::Restore(5, {2, 4}, MatchScore::Crawford::After, 3)};
}

void Report(benchmark::State& state, const std::vector<double>& times) {
    const TimeSummary summary = TimeSummary::Of(times);
    state.counters["median_us"] = summary.median;
    state.counters["p99_us"] = summary.p99;
    state.counters["max_us"] = summary.max;
    state.counters["mean_us"] = summary.mean;
    state.counters["decisions"] = static_cast<double>(times.size());
}

// Times `decide(score, board)`, which answers whether to double, at every score for every
// position, and reports the times.
template <typename Decide>
void TimeDecisions(benchmark::State& state, const Decide& decide) {
    std::vector<double> times;
    int doubles = 0;
    for (auto _ : state) {
        times.clear();
        for (const MatchScore& score : Scores()) {
            for (const Board& board : Positions()) {
                const double start = ThreadMicros();
                const bool doubled = decide(score, board);
                times.push_back(ThreadMicros() - start);
                doubles += doubled ? 1 : 0;
            }
        }
    }
    benchmark::DoNotOptimize(doubles);
    Report(state, times);
}

void BM_StrongCubeDecision(benchmark::State& state) {
    const auto evaluator = Evaluator::Load(BG_STRONG_WEIGHTS_PATH, BG_BEAROFF_DATABASE_PATH);
    const MatchEquityTable& table = MatchEquityTable::Measured();
    TimeDecisions(state, [&](const MatchScore& score, const Board& board) {
        const GameOutcomes chances = CubeChances(*evaluator, board, table.Values(score, 1, 1));
        return CubeDecisions::Strong(table, score, DoublingCube(), 1, chances).doubles;
    });
}
BENCHMARK(BM_StrongCubeDecision)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_NormalCubeDecision(benchmark::State& state) {
    TimeDecisions(state, [](const MatchScore& score, const Board& board) {
        return CubeDecisions::Normal(board, score, DoublingCube()).doubles;
    });
}
BENCHMARK(BM_NormalCubeDecision)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_BuildMatchEquityTable(benchmark::State& state) {
    for (auto _ : state) {
        const MatchEquityTable table;
        benchmark::DoNotOptimize(table.Equity(7, 7, MatchScore::Crawford::Before));
    }
}
BENCHMARK(BM_BuildMatchEquityTable)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bg

BENCHMARK_MAIN();
