// Bench options, clocks and frame figures.
#include "BenchWindow.h"

#include <sys/resource.h>
#include <time.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "AllocationCounter.h"

namespace bg::bench {

platform::desktop::DesktopOptions BenchOptions() {
    // The first word fills the program name's place in argv. Words from the environment follow the
    // default size, so with "--size 320x180" the parser meets both sizes, the extra one last.
    std::vector<std::string> words = {"bench", "--size", "1280x720"};
    if (const char* extra = std::getenv("BG_BENCH_ARGS")) {
        // Splitting is on whitespace alone, without quoting, so an option value holding a space
        // cannot be passed.
        std::istringstream in(extra);
        for (std::string word; in >> word;) {
            words.push_back(word);
        }
    }
    // The pointers borrow the strings' buffers, so they are taken only once `words` is complete: a
    // later push_back could reallocate it and leave them dangling.
    std::vector<const char*> argv;
    for (const std::string& word : words) {
        argv.push_back(word.c_str());
    }
    return platform::desktop::ParseDesktopOptions(static_cast<int>(argv.size()), argv.data());
}

double ProcessCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // User and system time are added, whole seconds and microseconds apart: 2 s and 500000 us give
    // 2.5.
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}

double ThreadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

void MeasureFrames(benchmark::State& state, const std::function<void()>& frame) {
    const double processBefore = ProcessCpuSeconds();
    const double threadBefore = ThreadCpuSeconds();
    const int64_t allocationsBefore = AllocationsSoFar();
    for (auto _ : state) {
        frame();
    }
    const auto frames = static_cast<double>(state.iterations());
    // On a busy machine the frame rate says little; the CPU cost of a frame over all threads
    // does not depend on the load (fps on an idle machine <= cores / this).
    state.counters["process_cpu_ms_per_frame"] =
        (ProcessCpuSeconds() - processBefore) * 1000.0 / frames;
    state.counters["main_thread_cpu_ms_per_frame"] =
        (ThreadCpuSeconds() - threadBefore) * 1000.0 / frames;
    state.counters["allocations_per_frame"] =
        static_cast<double>(AllocationsSoFar() - allocationsBefore) / frames;
    // kIsRate makes the library divide the count by the run's duration, which is wall time for
    // benchmarks registered with UseRealTime: 300 frames in 5 s show as 60.
    state.counters["fps"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
}

}  // namespace bg::bench
