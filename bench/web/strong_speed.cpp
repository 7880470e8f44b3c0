// The strong player's decision times in the browser build's code (Emscripten, run
// under node by strong-speed.sh): the same corpus and timing as bench_strong, printed
// as one JSON line per level.
#include <cstdio>
#include <memory>

#include "StrongTiming.h"
#include "TimeSummary.h"
#include "rules/strong/Evaluator.h"

namespace {

constexpr std::size_t kCorpusSize = 20000;
constexpr std::uint32_t kCorpusSeed = 1;

void Print(const char* level, const bg::StrongTiming::Times& times) {
    const auto d = bg::TimeSummary::Of(times.decisions);
    const auto s = bg::TimeSummary::Of(times.slices);
    std::printf(
        "{\"level\":\"%s\",\"decisions\":%zu,\"median_us\":%.0f,\"p99_us\":%.0f,\"max_us\":%.0f,"
        "\"mean_us\":%.0f,\"slice_max_us\":%.0f,\"chosen_sum\":%zu}\n",
        level, times.decisions.size(), d.median, d.p99, d.max, d.mean, s.max, times.chosenSum);
}

}  // namespace

int main() {
    const auto evaluator = bg::Evaluator::Load("/strong.bgnet", "/bearoff.bgdb");
    const auto starts = bg::StrongTiming::TurnStarts(kCorpusSeed, kCorpusSize);
    Print("strong", bg::StrongTiming::Measure(starts, evaluator, bg::StrongSearch::ForStrong()));
    bg::StrongSearch::Settings greedy;
    greedy.plies = 0;
    Print("greedy", bg::StrongTiming::Measure(starts, evaluator, greedy));
    return 0;
}
