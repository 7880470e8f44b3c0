// Speed of the strong player's decision (the whole turn, chosen at the start of the
// turn) over the turn starts of a seeded self-play corpus at each level (strong,
// expert, the evaluator alone, and the first strong player as the baseline), the
// longest single slice of work (StrongPlayer::Think), and one evaluation. Times are
// the thread's CPU time, so a busy machine does not inflate them.
// Run: build/<preset>/bench/rules/bench_strong [--weights FILE] [--bearoff FILE]
//      [--baseline FILE]
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "CountingAllocator.h"
#include "StrongTiming.h"
#include "TimeSummary.h"
#include "rules/strong/Evaluator.h"

namespace bg {
namespace {

constexpr std::size_t kCorpusSize = 20000;  // decisions, of which about a third start a turn
constexpr std::uint32_t kCorpusSeed = 1;

struct Paths {
    std::string weights = BG_STRONG_WEIGHTS_PATH;
    std::string bearOff = BG_BEAROFF_DATABASE_PATH;
    std::string baseline = BG_BASELINE_WEIGHTS_PATH;
};

Paths& Files() {
    static Paths paths;
    return paths;
}

const std::shared_ptr<const Evaluator>& Current() {
    static const auto evaluator = Evaluator::Load(Files().weights, Files().bearOff);
    return evaluator;
}

const std::shared_ptr<const Evaluator>& Baseline() {
    static const auto evaluator = Evaluator::Load(Files().baseline, "");
    return evaluator;
}

void Report(benchmark::State& state, const std::vector<double>& times, const std::string& prefix) {
    const TimeSummary summary = TimeSummary::Of(times);
    state.counters[prefix + "median_us"] = summary.median;
    state.counters[prefix + "p99_us"] = summary.p99;
    state.counters[prefix + "max_us"] = summary.max;
    state.counters[prefix + "mean_us"] = summary.mean;
}

void DecisionTimes(benchmark::State& state, const std::shared_ptr<const Evaluator>& evaluator,
                   StrongSearch::Settings settings) {
    static const std::vector<SelfPlayCorpus::Decision> starts =
        StrongTiming::TurnStarts(kCorpusSeed, kCorpusSize);
    StrongTiming::Times times;
    for (auto _ : state) {
        times = StrongTiming::Measure(starts, evaluator, settings);
        benchmark::DoNotOptimize(times.chosenSum);
    }
    Report(state, times.decisions, "");
    Report(state, times.slices, "slice_");
    state.counters["decisions"] = static_cast<double>(times.decisions.size());
}

void BM_StrongDecision(benchmark::State& state) {
    DecisionTimes(state, Current(), StrongSearch::ForStrong());
}
BENCHMARK(BM_StrongDecision)->Unit(benchmark::kSecond)->Iterations(1);

void BM_ExpertDecision(benchmark::State& state) {
    DecisionTimes(state, Current(), StrongSearch::ForExpert());
}
BENCHMARK(BM_ExpertDecision)->Unit(benchmark::kSecond)->Iterations(1);

StrongSearch::Settings Greedy() {
    StrongSearch::Settings settings;
    settings.plies = 0;
    return settings;
}

void BM_GreedyDecision(benchmark::State& state) {
    DecisionTimes(state, Current(), Greedy());
}
BENCHMARK(BM_GreedyDecision)->Unit(benchmark::kSecond)->Iterations(1);

void BM_BaselineDecision(benchmark::State& state) {
    DecisionTimes(state, Baseline(), StrongSearch::ForBaseline());
}
BENCHMARK(BM_BaselineDecision)->Unit(benchmark::kSecond)->Iterations(1);

// Heap allocations of one player at the deepest level over the whole corpus, after a
// first pass has grown its tables: the search allocates nothing per decision or per
// position.
void BM_StrongAllocations(benchmark::State& state) {
    const std::vector<SelfPlayCorpus::Decision> starts =
        StrongTiming::TurnStarts(kCorpusSeed, kCorpusSize / 10);
    StrongPlayer player(Current(), StrongSearch::ForExpert());
    const auto decideAll = [&] {
        std::size_t sum = 0;
        for (const SelfPlayCorpus::Decision& d : starts) {
            sum += player.SelectMoveIndex(d.board, d.dice, d.moves);
        }
        return sum;
    };
    benchmark::DoNotOptimize(decideAll());
    long long allocations = 0;
    for (auto _ : state) {
        const long long before = bench::AllocationCount();
        benchmark::DoNotOptimize(decideAll());
        allocations = bench::AllocationCount() - before;
    }
    state.counters["decisions"] = static_cast<double>(starts.size());
    state.counters["allocations"] = static_cast<double>(allocations);
}
BENCHMARK(BM_StrongAllocations)->Unit(benchmark::kMillisecond)->Iterations(1);

// One evaluation of the opening position by the contact network, and by the baseline's.
void BM_NetworkEvaluate(benchmark::State& state) {
    const MoverPosition position = MoverPosition::FromBoard(Board());
    for (auto _ : state) {
        benchmark::DoNotOptimize(Current()->Evaluate(position));
    }
}
BENCHMARK(BM_NetworkEvaluate);

void BM_BaselineEvaluate(benchmark::State& state) {
    const MoverPosition position = MoverPosition::FromBoard(Board());
    for (auto _ : state) {
        benchmark::DoNotOptimize(Baseline()->Evaluate(position));
    }
}
BENCHMARK(BM_BaselineEvaluate);

}  // namespace
}  // namespace bg

int main(int argc, char** argv) {
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--weights") == 0) {
            bg::Files().weights = argv[i + 1];
        } else if (std::strcmp(argv[i], "--bearoff") == 0) {
            bg::Files().bearOff = argv[i + 1];
        } else if (std::strcmp(argv[i], "--baseline") == 0) {
            bg::Files().baseline = argv[i + 1];
        }
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
