// What the desktop benchmarks share: the window's options and CPU clocks, and the figures of
// a run of drawn frames.
#pragma once

#include <benchmark/benchmark.h>

#include <functional>

#include "backends/desktop/DesktopOptions.h"

namespace bg::bench {

inline constexpr float kFrameSeconds = 1.0f / 60.0f;

// 1280x720 with the driver's defaults, plus any desktop options given in BG_BENCH_ARGS (e.g.
// "--msaa 4", "--shadows map", "--fxaa off", "--size 320x180").
platform::desktop::DesktopOptions BenchOptions();

// CPU seconds of the whole process (all threads: the software rasteriser's too), and of the
// calling thread alone.
double ProcessCpuSeconds();
double ThreadCpuSeconds();

// Runs `frame` (one drawn frame, finished) for every iteration of `state` and reports the
// rate (fps), the CPU time per frame of the process and of the main thread (our code and the
// driver's work on our thread), and the C++ allocations per frame.
void MeasureFrames(benchmark::State& state, const std::function<void()>& frame);

}  // namespace bg::bench
